// SPDX-License-Identifier: MIT
#include "toolkit/form/FormClasses.h"

#include <functional>
#include <map>
#include <string>

#include "toolkit/form/TButton.h"
#include "toolkit/form/TCheckBox.h"
#include "toolkit/form/TEdit.h"
#include "toolkit/form/TLabel.h"

namespace {

std::map<std::string, FormFactory, std::less<>>& classes() {
    static std::map<std::string, FormFactory, std::less<>> registered;
    return registered;
}

void registerOwnClasses() {
    static const bool registered = [] {
        RegisterFormClass<TLabel>();
        RegisterFormClass<TEdit>();
        RegisterFormClass<TButton>();
        RegisterFormClass<TCheckBox>();
        return true;
    }();
    (void)registered;
}

} // namespace

void RegisterFormClass(const QMetaObject& meta, FormFactory create) {
    classes()[meta.className()] = create;
}

FormFactory FindFormClass(std::string_view name) {
    registerOwnClasses();
    const auto found = classes().find(name);
    return found == classes().end() ? nullptr : found->second;
}
