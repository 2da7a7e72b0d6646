// A control from a shared library, and what its class says about it.
//
// This is ordinary C++ that knows nothing of the language. It fails by throwing ControlError, which the
// primitives catch before they raise anything.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace vorn {

struct ControlError {
    std::string message;
};

class VornActiveXTypeInfo {
public:
    struct Property {
        std::string name;
        platform::VariantType type;
        platform::Invocation put = platform::Invocation::put_reference;
    };

    // Read once for each ProgID; one that fails is tried again the next time.
    static const VornActiveXTypeInfo& of(const std::string& prog_id,
                                         const platform::ControlClass& control_class);

    const Property& FindProperty(const std::string& name) const;  // ignoring case

private:
    VornActiveXTypeInfo(const std::string& prog_id, const platform::ControlClass& control_class);
    void read_properties(const platform::InterfaceDescription& interface);
    Property& add_property(const std::string& name, platform::VariantType type);

    std::vector<Property> properties;
};

class ActiveXProxy {
public:
    explicit ActiveXProxy(std::string prog_id);

    platform::Variant GetProperty(const std::string& name);
    void PutProperty(const std::string& name, const platform::Variant& value);

private:
    int GetDispId(const std::string& name);

    std::string prog_id;
    const VornActiveXTypeInfo* type = nullptr;
    std::unique_ptr<platform::Control> control;
};

}  // namespace vorn
