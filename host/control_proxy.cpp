#include "host/control_proxy.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/encoding.h"

namespace vorn {

using platform::Invocation;

[[noreturn]] static void refuse(const std::string& message) { throw ControlError{message + "\n"}; }

const VornActiveXTypeInfo& VornActiveXTypeInfo::of(const std::string& prog_id,
                                                   const platform::ControlClass& control_class) {
    static auto& dictionary = *new std::map<std::string, VornActiveXTypeInfo>;
    const std::string key = platform::to_lower_case(prog_id);
    if (!dictionary.contains(key)) dictionary.emplace(key, VornActiveXTypeInfo(prog_id, control_class));
    return dictionary.at(key);
}

VornActiveXTypeInfo::VornActiveXTypeInfo(const std::string& prog_id,
                                         const platform::ControlClass& control_class) {
    if (!control_class.is_installed()) refuse(prog_id + " is not registered properly");
    const auto instance = control_class.create();
    if (!instance) refuse("Failed to initialize ActiveX control " + prog_id);
    const platform::ClassDescription* description = instance->description();
    if (!description) refuse(prog_id + " does not support IProvideClassInfo");

    bool has_events = false;
    bool has_dispatch = false;
    for (const auto& interface : description->interfaces) {
        if (interface.is_restricted) break;
        if (!interface.is_default) continue;
        if (std::exchange(interface.is_source ? has_events : has_dispatch, true))
            refuse("ActiveX control " + prog_id + " has more than one " +
                   (interface.is_source ? "event" : "dispatch") + " interface");
        if (!interface.is_source) read_properties(interface);
    }
}

void VornActiveXTypeInfo::read_properties(const platform::InterfaceDescription& interface) {
    for (const auto& function : interface.functions) {
        const Invocation how = function.invocation;
        const bool puts = how == Invocation::put || how == Invocation::put_reference;
        if (how == Invocation::get)
            add_property(function.name, function.result);
        else if (puts && !function.parameters.empty())
            add_property(function.name, function.parameters.front().type).put = how;
        else if (how != Invocation::method)
            refuse("Unsupported invocation in ActiveX control");
    }
    for (const auto& variable : interface.variables)
        add_property(variable.name, variable.type).put = Invocation::put;
}

VornActiveXTypeInfo::Property& VornActiveXTypeInfo::add_property(const std::string& name,
                                                                 platform::VariantType type) {
    const auto known = std::ranges::find(properties, name, &Property::name);
    return known != properties.end() ? *known : properties.emplace_back(Property{name, type});
}

const VornActiveXTypeInfo::Property& VornActiveXTypeInfo::FindProperty(const std::string& name) const {
    for (const Property& property : properties)
        if (platform::to_lower_case(property.name) == platform::to_lower_case(name)) return property;
    refuse("No property " + name + " defined in this object");
}

ActiveXProxy::ActiveXProxy(std::string requested) : prog_id(std::move(requested)) {
    const auto control_class = platform::ControlClass::find(prog_id);
    if (!control_class) refuse("Could not create CLSID from " + prog_id);
    type = &VornActiveXTypeInfo::of(prog_id, *control_class);
    control = control_class->create();
    if (!control) refuse("Failed to initialize ActiveX control from  " + prog_id);
    control->initialize();
    if (!control->dispatch()) refuse("Failed to get Dispatch interface on ActiveX control");
}

int ActiveXProxy::GetDispId(const std::string& name) {
    const auto member = control->dispatch()->find_member(name);
    if (!member) refuse("Failed to get dispatch id for " + name);
    return *member;
}

platform::Variant ActiveXProxy::GetProperty(const std::string& name) {
    auto value = control->dispatch()->get(GetDispId(name));
    if (!value) refuse("Failed to get property " + name + " for " + prog_id);
    return std::move(*value);
}

void ActiveXProxy::PutProperty(const std::string& name, const platform::Variant& value) {
    const auto& property = type->FindProperty(name);
    const auto coerced = platform::coerce(value, property.type);
    if (!coerced) refuse("Could not coerce argument for property " + name + " in " + prog_id);
    if (!control->dispatch()->put(GetDispId(name), property.put, *coerced))
        refuse("Failed to put property " + name + ".");
}

}  // namespace vorn
