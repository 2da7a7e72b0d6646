#include "boxes/tools/doc_records.h"

#include "boxes/text/verbatim.h"
#include "boxes/tools/doc_index.h"
#include "boxes/tools/doc_pages.h"
#include "boxes/tools/text_evaluation.h"
#include "elaborate/reader/form.h"
#include "elaborate/syntax/compile.h"
#include "kernel/buffer.h"
#include "kernel/format.h"
#include "kernel/hash_table.h"
#include "kernel/text.h"

namespace vorn {

PROCEDURE(source_to_index, int(Text* source));
PROCEDURE(index_to_source, Text*(int index));
PROCEDURE(read_doc_string, Text*(Any datum));

// Filled by whoever writes an index.
static Global<HashTable*> file_index_map;

int source_to_index_body(Text* source) {
    const Any index = file_index_map->get(source);
    return index.is_void() ? -1 : index.as<int>();
}

Text* index_to_source_body(int index) { return index < 0 ? nullptr : index_file_map->at(index).as<Text*>(); }

Text* read_doc_string_body(Any datum) {
    if (datum.is<Text*>()) return datum.as<Text*>();
    if (!datum.is<Form*>()) error("Bad doc string ", datum);
    return read_verbatim(datum.as<Form*>());
}

// What every record starts with

namespace {

struct Heading {
    Symbol* name;
    Text* source;
    int line;
    Text* doc;
};

}  // namespace

// A cast alone would take the end of the group for a null reference.
template <class T>
static T read_field(Form* fields) {
    const Any datum = pop(fields);
    if (datum.is_void()) cast_error(datum, type_of<T>());
    return datum.as<T>();
}

static Heading read_heading(Form* fields) {
    return {read_field<Symbol*>(fields), index_to_source(read_field<int>(fields)), read_field<int>(fields),
            read_doc_string(pop(fields))};
}

template <class Record>
static void dump_heading(Record* self, OutputPort* port) {
    format(port, "{~a ~s ~d ~d ~a", type_of<Record*>()->name, self->name, source_to_index(self->source),
           self->line, self->doc);
}

// Records with nothing more

template <class Record>
static void init_plain(Record* self, Symbol* name, Text* source, int line) {
    self->name = name;
    self->doc = ""_text;
    self->source = source;
    self->line = line;
}

template <class Record>
static void dump_plain(Record* self, OutputPort* port) {
    dump_heading(self, port);
    format(port, "}");
}

template <class Record>
static Doc* restore_plain(Record*, Form* fields) {
    const Heading heading = read_heading(fields);
    Doc* record = make<Record>(heading.name, heading.source, heading.line);
    record->doc = heading.doc;
    return record;
}

static Doc* extract_doc(Doc* self, Symbol* name) { return self->get_doc(name); }

// Records with a signature

template <class Record>
static void init_signed(Record* self, Symbol* name, Text* sig, Text* source, int line) {
    self->Doc::init(name, source, line);
    self->sig = sig;
}

template <class Record>
static void dump_signed(Record* self, OutputPort* port) {
    dump_heading(self, port);
    format(port, " ~s}", self->sig);
}

template <class Record>
static Doc* restore_signed(Record*, Form* fields) {
    const Heading heading = read_heading(fields);
    Doc* record = make<Record>(heading.name, read_field<Text*>(fields), heading.source, heading.line);
    record->doc = heading.doc;
    return record;
}

// Classes

static void init_class(ClassDoc* self, Symbol* name, Text* base_classes, Buffer* bindings, int sterile,
                       Text* source, int line) {
    self->Doc::init(name, source, line);
    self->base_classes = base_classes;
    self->bindings = bindings;
    self->sterile = sterile;
}

static void dump_class(ClassDoc* self, OutputPort* port) {
    dump_heading(self, port);
    format(port, " ~s{", self->base_classes);
    for (Any member : *self->bindings)
        if (member.as<Doc*>()->doc) member.as<Doc*>()->dump(port);
    format(port, "}}");
}

static Buffer* read_members(Form* group, Symbol* class_name) {
    Buffer* members = get_buffer();
    for (Any datum; !(datum = pop(group)).is_void();) {
        auto* member = cast<ClassSlot>(parse_doc_entry(datum.as<Form*>()));
        member->owner = class_name;
        members->put(member);
    }
    return members;
}

static Doc* restore_class(ClassDoc*, Form* fields) {
    const Heading heading = read_heading(fields);
    Text* bases = read_field<Text*>(fields);
    Buffer* members = read_members(read_field<Form*>(fields), heading.name);
    Doc* record = make<ClassDoc>(heading.name, bases, members, false, heading.source, heading.line);
    record->doc = heading.doc;
    return record;
}

List* ClassDoc::base_records() const {
    ListBuilder records;
    for (Any base : each(parse_s_expr(base_classes).as<List*>()))
        if (auto* record = try_cast<ClassDoc>(internal_get_doc(base))) records.append(record);
    return records.finish();
}

static Doc* own_member(ClassDoc* self, Symbol* name) {
    for (Any member : *self->bindings)
        if (member.as<Doc*>()->name == name) return member.as<Doc*>();
    return nullptr;
}

static Doc* own_or_inherited_member(ClassDoc* self, Symbol* name) {
    if (Doc* member = self->extract_doc(name)) return member;
    for (Any base : each(self->base_records()))
        if (Doc* member = base.as<Doc*>()->get_doc(name)) return member;
    return nullptr;
}

// An initializer that has prose of its own is listed among the members instead.
static Text* get_init_sig(ClassDoc* self) {
    for (Any member : *self->bindings)
        if (auto* method = member.try_as<MethodDoc*>(); method && method->name == "init"_sym)
            return method->doc->length ? ""_text : text_append("{"_text, method->sig);
    return "{}"_text;
}

Doc* parse_doc_entry_body(Form* group) {
    Symbol* kind = read_field<Symbol*>(group);
    for (Type* type : {type_of<Doc*>(), type_of<MacroDoc*>(), type_of<FormDoc*>(), type_of<MethodDoc*>(),
                       type_of<VariableDoc*>(), type_of<IvarDoc*>(), type_of<ClassDoc*>()})
        if (type->name == kind) return static_cast<Doc*>(type->prototype())->restore(group);
    error("Unkown doc type ", kind);
}

template <Name class_name, class Record, auto page, auto entry_in_class = nullptr>
static void declare_signed_record() {
    constexpr bool is_member = !std::is_null_pointer_v<decltype(entry_in_class)>;
    Class<class_name, Record, Doc> record;
    if constexpr (is_member) record.base(&Record::slot);
    record.field("sig", &Record::sig)
        .template init<init_signed<Record>>()
        .template override<dump_signed<Record>>("dump")
        .template override<restore_signed<Record>>("restore")
        .template override<page>("doc-frame");
    if constexpr (is_member) record.template override<entry_in_class>("sub-frame");
}

void declare_doc_records() {
    Class<"Doc", Doc>()
        .field("name", &Doc::name)
        .field("doc", &Doc::doc)
        .field("source", &Doc::source)
        .field("line", &Doc::line)
        .init<init_plain<Doc>>()
        .method<&Doc::dump, dump_plain<Doc>>("dump")
        .method<&Doc::restore, restore_plain<Doc>>("restore")
        .method<&Doc::get_doc, do_nothing>("get-doc")
        .method<&Doc::extract_doc, extract_doc>("extract-doc")
        .method<&Doc::doc_frame, primitive_page>("doc-frame");
    Class<"ClassSlot", ClassSlot>()
        .field("class", &ClassSlot::owner)
        .abstract<&ClassSlot::sub_frame>("sub-frame");
    Class<"MacroDoc", MacroDoc, Doc>()
        .init<init_plain<MacroDoc>>()
        .override<dump_plain<MacroDoc>>("dump")
        .override<restore_plain<MacroDoc>>("restore")
        .override<macro_page>("doc-frame");
    declare_signed_record<"FormDoc", FormDoc, form_page>();
    declare_signed_record<"MethodDoc", MethodDoc, method_page, method_entry>();
    declare_signed_record<"VariableDoc", VariableDoc, variable_page>();
    declare_signed_record<"IvarDoc", IvarDoc, field_page, field_entry>();
    Class<"ClassDoc", ClassDoc, Doc>()
        .field("base-classes", &ClassDoc::base_classes)
        .field("bindings", &ClassDoc::bindings)
        .field("sterile?", &ClassDoc::sterile)
        .init<init_class>()
        .override<dump_class>("dump")
        .override<restore_class>("restore")
        .override<own_or_inherited_member>("get-doc")
        .override<own_member>("extract-doc")
        .override<class_page>("doc-frame")
        .method<&ClassDoc::get_init_sig, get_init_sig>("get-init-sig");
    define(read_doc_string, "read-doc-string");
    define(source_to_index, "->index");
    define(index_to_source, "->file");
    define(parse_doc_entry, "parse-doc-entry");
    define_constant(file_index_map, "file-index-map", make<HashTable>());
    define_variable(index_file_map, "index-file-map");
}

}  // namespace vorn
