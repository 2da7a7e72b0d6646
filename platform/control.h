// Controls: objects from shared libraries that describe themselves and have properties to get and set by
// name.
//
// The class directory says which library serves a ProgID. It is the text file `vorn/controls` in
// $XDG_DATA_HOME and in each of $XDG_DATA_DIRS, with a line for each class:
//
//     Vendor.Gauge  /usr/lib/vendor/gauge.so
//
// A relative library path starts at the file's own directory. The directory lies outside the registry, so
// documents cannot add to it, and a ProgID is only ever compared, never used as a path.
//
// A library includes this header and exports vorn_create_control.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace platform {

enum class Invocation { method = 1, get = 2, put = 4, put_reference = 8 };

struct ParameterDescription {
    std::string name;  // may be empty
    VariantType type = VariantType::variant;
};

// A property is described by a `get` function, a `put` function whose first parameter is the value, or both.
struct FunctionDescription {
    std::string name;
    std::string documentation;
    Invocation invocation = Invocation::method;
    VariantType result = VariantType::nothing;
    std::vector<ParameterDescription> parameters = {};
};

// A property that can simply be read and put.
struct VariableDescription {
    std::string name;
    std::string documentation;
    VariantType type = VariantType::variant;
};

struct InterfaceDescription {
    bool is_default = true;
    bool is_source = false;  // its functions are the events that the control sends
    bool is_restricted = false;
    std::vector<FunctionDescription> functions = {};
    std::vector<VariableDescription> variables = {};
};

struct ClassDescription {
    std::vector<InterfaceDescription> interfaces;
};

class Dispatch {
public:
    virtual std::optional<int> find_member(std::string_view name) = 0;  // ignoring case
    virtual std::optional<Variant> get(int member) = 0;
    virtual bool put(int member, Invocation how, const Variant& value) = 0;

protected:
    ~Dispatch() = default;
};

class Control {
public:
    virtual ~Control() = default;

    // Gives a new control its first state.
    virtual void initialize() {}

    // Either may be null for a control that lacks it; both live as long as the control.
    virtual const ClassDescription* description() = 0;
    virtual Dispatch* dispatch() = 0;
};

class ControlClass {
public:
    // Nothing when the class directory has no such ProgID; case does not matter.
    static std::optional<ControlClass> find(std::string_view prog_id);

    // Whether the entry names a library that exists.
    bool is_installed() const;

    // Null when the library cannot be loaded or declines. Libraries stay loaded.
    std::unique_ptr<Control> create() const;

private:
    std::string prog_id_;
    std::string library_;
};

}  // namespace platform

// Gets the ProgID as the class directory spells it; returns a control made with `new`, or null.
extern "C" platform::Control* vorn_create_control(const char* prog_id);
