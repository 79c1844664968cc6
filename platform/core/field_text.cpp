/*
 * Turns field kinds and values into short text for people to read. The two kind functions are
 * plain lookups on the enum, while VectorText and ReferenceText do the shared work behind the
 * FieldText specializations in the header. Nothing here keeps state.
 */
#include "platform/core/field_text.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace engine {

// The switch has no default label, so a compiler that checks enum switches can point out a kind
// added without a name.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Text:
            return "text";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "vec2";
        case FieldKind::Vector3:
            return "vec3";
        case FieldKind::Color:
            return "color";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::List:
            return "list";
        case FieldKind::Reference:
            return "ref";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Record:
            return "record";
        case FieldKind::Event:
            return "event";
        case FieldKind::Other:
            break;
    }
    return "other";
}

// A new kind counts as not editable until it is listed here.
bool FieldKindEditable(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Text:
        case FieldKind::Enum:
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Color:
        case FieldKind::Rotation:
            return true;
        default:
            return false;
    }
}

// values must point to at least count floats in a row; a count of 0 gives an empty string.
std::string VectorText(const float* values, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += ToText(values[i] == 0 ? 0.f : values[i]);  // no "-0" for a person to puzzle over
    }
    return out;
}

std::string ReferenceText(const Object* target) {
    if (!target) return "none";
    // A component's text includes its owner's name, so a component on an object named Door ends in
    // "on 'Door'".
    if (auto* go = dynamic_cast<const GameObject*>(target)) return "'" + go->name() + "'";
    if (auto* c = dynamic_cast<const Component*>(target)) {
        // hasOwner is asked first because a component may not be attached to an object yet.
        std::string owner = c->hasOwner() ? "'" + c->gameObject().name() + "'" : "no object";
        return TypeName(*c) + " on " + owner;
    }
    return "an object";
}

}  // namespace engine
