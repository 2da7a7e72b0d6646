#include <gtest/gtest.h>

#include "runtime/class_layout.h"
#include "runtime/code_memory.h"
#include "runtime/signature.h"
#include "tests/support/errors.h"

namespace vorn {
namespace {

struct Window;

struct Listener : Object {
    METHOD(hear, Any(int event));
    METHOD(ignore, Values<int, int>());
};

struct Marker : Object {
    METHOD(mark, int());
};

struct Shape : Object {
    int size;
    Window* window;
    bool shown : 1;
    bool dirty : 1;
    int : 0;

    INIT(int size, Key<int, "shown?">, Rest);
    METHOD(area, float(Key<float, "scale">, Key<Any, "unit">));
    METHOD(outline, int());
    METHOD(from, int(Any value));
};

struct Sink : Object {
    int count;
    METHOD(put, void(char));
};

struct Window : Shape {
    bool modal : 1;
    char key;
    int size;
    Base<Sink> sink;
    Base<Marker> marker;
};

struct Editor : Shape {
    int caret;
    Base<Listener> listener;
    Base<Sink> sink;
};

struct Input : Marker {
    int value;
    Base<Listener> listener;
};

struct Field : Editor {
    int width;
    Base<Input> input;
    Base<Window> frame;
};

struct Container : Marker {
    Base<Shape> shape;
};

Vector* last_rest = nullptr;

void init_shape(Shape* self, int size, Key<int> shown, Rest rest) {
    self->size = size;
    self->shown = shown.value_or(true);
    last_rest = vector_of(rest);
}

float shape_area(Shape* self, Key<float> scale, Key<Any>) { return self->size * scale.value_or(1); }
int shape_from(Shape* self, Any value) { return self ? -1 : value.as<int>(); }
void window_put(Window* self, char key) { self->key = key; }
int window_mark(Window* self) { return self->size; }
Any editor_hear(Editor* self, int event) { return self->caret + event; }
Any field_hear(Field* self, int event) {
    return self->width + self->listener->hear.of<Editor>(event).as<int>();
}

float container_area(Container* self, Key<float> scale, Key<Any> unit) {
    return self->shape->area.of<Shape>(scale, unit) + 100;
}

class Declarations : public testing::Test {
    static void declare() {
        Class<"TestListener", Listener>()
            .abstract<&Listener::hear>("hear")
            .method<&Listener::ignore, do_nothing>("ignore");
        Class<"TestMarker", Marker>().abstract<&Marker::mark>("mark");
        Class<"TestSink", Sink>().field("count", &Sink::count).method<&Sink::put, do_nothing>("put");
        Class<"TestShape", Shape>()
            .field("size", &Shape::size)
            .field("window", &Shape::window)
            .bit("shown?", BIT(shown))
            .bit("dirty?", BIT(dirty))
            .init<init_shape>()
            .method<&Shape::area, shape_area>("area")
            .abstract<&Shape::outline>("outline")
            .method<&Shape::from, shape_from>("from");
        Class<"TestWindow", Window, Shape>()
            .base(&Window::sink)
            .base(&Window::marker)
            .bit("modal?", BIT(modal))
            .field("key", &Window::key)
            .field("size", &Window::size)
            .override<window_put>("put")
            .override<window_mark>("mark");
        Class<"TestEditor", Editor, Shape>()
            .base(&Editor::listener)
            .base(&Editor::sink)
            .field("caret", &Editor::caret)
            .override<editor_hear>("hear");
        Class<"TestInput", Input, Marker>().base(&Input::listener).field("value", &Input::value);
        Class<"TestField", Field, Editor>()
            .base(&Field::input)
            .base(&Field::frame)
            .field("width", &Field::width)
            .override<field_hear>("hear");
        Class<"TestContainer", Container, Marker>().base(&Container::shape).override<container_area>("area");
    }

protected:
    static void SetUpTestSuite() {
        with_value(Registrar::abstract_body, nullptr, [] { declare(); });
    }
};

TEST_F(Declarations, KeywordsAreMatchedAndTheOthersGoToTheRest) {
    Shape* shape =
        make<Shape>(3, 'x', "colour"_key = "red"_sym, "shown?"_key = false, "gap"_key = Key<int>());
    EXPECT_FALSE(shape->shown);
    const Any expected[] = {'x', keyword_marker, "colour"_sym, "red"_sym};
    EXPECT_TRUE(std::equal(last_rest->begin(), last_rest->end(), expected, std::end(expected)));

    shape->init(4, 1, Rest(last_rest), 2.5F);
    EXPECT_TRUE(shape->shown);
    EXPECT_EQ(last_rest->length, 6);
    EXPECT_EQ(shape->area(), 4);
    EXPECT_EQ(shape->area("unit"_key = 1, "scale"_key = 0.5F), 2);
}

TEST_F(Declarations, FurtherBasesReachTheWholeObject) {
    auto* window = make<Window>();
    window->size = 7;
    window->sink->put('k');
    EXPECT_EQ(window->key, 'k');
    EXPECT_EQ(window->marker->mark(), 7);
    EXPECT_EQ(window->Shape::size, 0);
    EXPECT_EQ(Any(window->marker), Any(window));
    EXPECT_EQ(cast<Window>(window->marker), window);
    EXPECT_EQ(Any(window).as<Sink*>(), window->sink.get());
    EXPECT_EQ(cast<Sink>(static_cast<Window*>(nullptr)), nullptr);
    EXPECT_EQ(error_of([&] { cast<Editor>(window); }),
              "Error: Bad cast from TestWindow to TestEditor: {TestWindow 1}");

    auto* container = make<Container>();
    container->shape->init(5);
    EXPECT_EQ(cast<Shape>(container)->area("scale"_key = 2), 110);
}

TEST_F(Declarations, ABaseThatOccursTwiceFindsItsReceiverFromBothTables) {
    auto* field = make<Field>();
    field->caret = 20;
    field->width = 300;
    EXPECT_EQ(field->listener->hear(1), Any(321));
    EXPECT_EQ(field->input->listener->hear(2), Any(322));
    EXPECT_EQ(cast<Listener>(field), field->listener.get());
    EXPECT_EQ(cast<Field>(field->frame->marker), field);
}

TEST_F(Declarations, SlotsWithoutABody) {
    auto* window = make<Window>();
    EXPECT_EQ(error_of([&] { window->outline(); }),
              "Runtime Error: No method to invoke on instance of {Type TestWindow 2}");
    EXPECT_EQ(error_of([] { make<Input>()->listener->hear(1); }),
              "Runtime Error: No method to invoke on instance of {Type TestInput 3}");
    EXPECT_EQ(make<Input>()->listener->ignore().second, 0);
    EXPECT_EQ(method_table(window)->entry(MethodTable::init_slot)->code, 0U);
    EXPECT_EQ(window->window->from.of<Window>(9), 9);
}

TEST_F(Declarations, TypesAreInternedUnderTheirSignatures) {
    using namespace std::string_view_literals;
    EXPECT_EQ(get_binding(type_of<Shape*>(), "window"_sym)->type, type_of<Window*>());
    EXPECT_EQ(get_binding(type_of<Container*>(), "area"_sym)->type,
              type_from_signature("k\0\1f\0\1t\0\15TestContainer\0\2\0\5scalef\0\4unita"sv));
    EXPECT_EQ((type_of<Proc<Values<int, Any>(Text*, Rest)>*>()), type_from_signature("n\0\2ia\0\1[c"sv));
    EXPECT_EQ(type_from_signature("s\0\12h"sv)->immediate_size, 160);
    EXPECT_NE(type_of<Array<Word>*>(), wordv_type);
    EXPECT_EQ(error_of([] { type_from_signature("x"); }), "Runtime Error: Bad type code letter x");
}

TEST_F(Declarations, AStructThatDisagreesStopsStartUp) {
    struct Careless : Object {
        int first;
        int second;
    };
    const auto declare = [] { Class<"TestCareless", Careless>().field("second", &Careless::second); };
    EXPECT_DEATH(declare(), "TestCareless.second lies elsewhere");
}

Values<float, Any> measure(Any value, float factor, Key<char, "sign"> sign, Rest rest) {
    const bool is_aligned = to_word(__builtin_frame_address(0)) % 16 == 8;
    return {is_aligned ? value.as<float>() * factor + rest.length() : -1, sign.value_or('+')};
}

// Calls a closure with the stack one word off, as generated code may.
Closure* misaligning(Closure* target, int words) {
    std::basic_string<std::uint8_t> code = {0x55, 0x89, 0xE5, 0x83, 0xE4, 0xF0};  // new frame; and esp, -16
    for (int pad = (5 - words % 4) % 4; pad > 0; --pad) code += 0x50;
    for (int i = words; i-- > 0;) code += {0xFF, 0x75, static_cast<std::uint8_t>(8 + 4 * i)};  // push [ebp+n]
    code += 0xB8;  // mov eax, code
    code.append(reinterpret_cast<std::uint8_t*>(&target->code), 4) += {0xFF, 0xD0, 0xC9, 0xC3};
    std::uint8_t* page = allocate_code(permanent_area, static_cast<int>(code.size()));
    code.copy(page, code.size());
    return static_closure(to_word(page));
}

[[gnu::noipa]] Values<float, Any> measure_apart(Any value, float factor, Key<char, "sign"> sign, Rest rest) {
    return measure(value, factor, sign, rest);
}

TEST(Calls, AgreeDirectlyThroughApplyAndFromMisalignedCode) {
    auto* direct = closure<measure_apart>();
    auto* misaligned = static_cast<decltype(direct)>(misaligning(direct, 8));
    Values<float, Any> applied;
    const Word words[] = {to_word(type_of<int>()), 3, to_word(1.5F), '-', true, to_word(vector_of(7, 8))};
    apply_words_with_result(direct, words, 6, &applied);

    for (auto [size, sign] : {(*direct)(3, 1.5F, 7, 8, "sign"_key = '-'), applied,
                              (*misaligned)(3, 1.5F, "sign"_key = '-', 7, 8)}) {
        EXPECT_EQ(size, 6.5F);
        EXPECT_EQ(sign, Any('-'));
    }
    EXPECT_EQ(error_of([&] { apply_words(direct, words, 128); }),
              "Runtime Error: Too many arguments in apply");
}

TEST(Calls, ALambdaKeepsItsCaptures) {
    auto* counter =
        closure([count = 10, label = "n"_sym](int step) mutable { return label ? count += step : 0; });
    EXPECT_EQ((*counter)(1), 11);
    EXPECT_EQ((*counter)(2), 13);
}

}  // namespace
}  // namespace vorn
