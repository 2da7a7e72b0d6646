#include "runtime/constants.h"

#include <span>

#include "runtime/area.h"
#include "runtime/signature.h"
#include "runtime/symbol.h"

namespace vorn {

struct ConstantRecord {
    ConstantKind kind;
    void* cell;
    const char* characters;
    std::size_t length;

    std::string_view name() const { return {characters, length}; }
};

// The linker supplies the bounds of the section.
extern "C" const ConstantRecord __start_vorn_constants[], __stop_vorn_constants[];

static void make_named_constant(const ConstantRecord& record) {
    switch (record.kind) {
        case ConstantKind::symbol:
            if (auto& cell = *static_cast<Symbol**>(record.cell); !cell) cell = intern(record.name());
            break;
        case ConstantKind::text:
            if (auto& cell = *static_cast<Text**>(record.cell); !cell) cell = make_text(record.name());
            break;
        case ConstantKind::class_name:
            static_cast<TypeSpec*>(record.cell)->type = class_named(record.name());
            break;
        case ConstantKind::type: break;
    }
}

void make_constants() {
    const std::span records(__start_vorn_constants, __stop_vorn_constants);
    for (const auto& record : records) make_named_constant(record);

    // Only now does every class have the name that goes into signatures.
    for (const auto& record : records)
        if (record.kind == ConstantKind::type) static_cast<TypeSpec*>(record.cell)->resolve();
}

}  // namespace vorn
