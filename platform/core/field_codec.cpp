/*
 * Turns parsed JSON into typed fields, argument lists, event calls and records, and reports
 * problems through the LoadContext. The value codecs check the JSON kind first and assign the
 * output only once the whole value is good. ReadPersistentCalls and ReadRecord push a
 * LocationScope for each entry before descending, so an error raised deeper down carries its full
 * path. Both carry on after a bad entry and return false at the end, so one load can report
 * several problems.
 */
#include "platform/core/field_codec.h"

#include <cmath>

#include "platform/core/registry.h"

namespace engine {

// Parts "objects" and "2" give "/objects/2"; with no parts the result is "/", the root.
std::string LoadContext::Location() const {
    std::string out;
    for (auto& p : location) {
        out += '/';
        out += p;
    }
    return out.empty() ? "/" : out;
}

std::string_view JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

namespace {
// Returns ok unchanged, so a caller can report and bail out in one statement.
bool Expect(bool ok, const char* what, const Json& j, LoadContext& ctx) {
    if (!ok) ctx.Error(std::string("expected ") + what + ", got " + std::string(JsonKindName(j)));
    return ok;
}

// The out array needs room for maxCount floats. A shorter list leaves the remaining entries as the
// caller set them, and a bad element leaves earlier ones written, so callers pass a local array
// rather than the field.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Error(std::string("expected ") + what);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Error(std::string("expected ") + what);
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

// Returns -1 for a character that is not a hex digit; the color codec tests for it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<bool>::Read(const Json& j, bool& out, LoadContext& ctx) {
    if (!Expect(j.is_boolean(), "true or false", j, ctx)) return false;
    out = j.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const Json& j, int& out, LoadContext& ctx) {
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) {
            ctx.Error("integer out of range");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts whole floats: 3.0 becomes 3, while 3.5 falls through to the error. The range is
        // checked before the cast because converting an out-of-range double to int is undefined;
        // NaN fails the first comparison.
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return Expect(/*ok=*/false, "an integer", j, ctx);
}

bool FieldCodec<float>::Read(const Json& j, float& out, LoadContext& ctx) {
    if (!Expect(j.is_number(), "a number", j, ctx)) return false;
    out = j.get<float>();
    return true;
}

bool FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!Expect(j.is_string(), "a text", j, ctx)) return false;
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<Vec2>::Read(const Json& j, Vec2& out, LoadContext& ctx) {
    float v[2];
    if (!ReadFloats(j, v, 2, 2, ctx, "[x, y]")) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool FieldCodec<Vec3>::Read(const Json& j, Vec3& out, LoadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, v, 3, 3, ctx, "[x, y, z]")) return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

bool FieldCodec<Vec4>::Read(const Json& j, Vec4& out, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Seven characters are '#' and three pairs of digits; nine add a pair for alpha.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so a color without an alpha pair is opaque.
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                // Pair i sits at 1 + 2i and 2 + 2i: for i = 1, the green pair, those are
                // characters 3 and 4.
                int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
                if (hi < 0 || lo < 0) {
                    ctx.Error("bad color \"" + s + "\"");
                    return false;
                }
                // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
                c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            out = Vec4(c[0], c[1], c[2], c[3]);
            return true;
        }
        ctx.Error("bad color \"" + s + "\"");
        return false;
    }
    // A three-number list leaves the alpha of 1 in place.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, ctx, "[r, g, b, a] or \"#RRGGBB\"")) return false;
    out = Vec4(v[0], v[1], v[2], v[3]);
    return true;
}

bool FieldCodec<Quat>::Read(const Json& j, Quat& out, LoadContext& ctx) {
    if (j.is_object() && j.contains("quaternion")) {
        float v[4];
        if (!ReadFloats(j["quaternion"], v, 4, 4, ctx, "[x, y, z, w]")) return false;
        // The JSON order is x, y, z, w, but this constructor takes w first.
        Quat q(v[3], v[0], v[1], v[2]);
        // A length this close to zero gives no direction to normalize. Other lengths are accepted:
        // [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (glm::length(q) <= 1e-6f) {
            ctx.Error("a zero quaternion is not a rotation");
            return false;
        }
        out = glm::normalize(q);
        return true;
    }
    float v[3];
    if (!ReadFloats(j, v, 3, 3, ctx, "Euler degrees [x, y, z]")) return false;
    out = Euler(Vec3(v[0], v[1], v[2]));
    return true;
}

// Appends to out and stops at the first bad argument, leaving the earlier ones in place;
// ReadPersistentCalls then drops the whole call. Null counts as an empty list.
bool ReadValues(const Json& j, std::vector<Value>& out, LoadContext& ctx) {
    if (j.is_null()) return true;
    if (!j.is_array()) {
        ctx.Error("expected a list of arguments");
        return false;
    }
    for (auto& a : j) {
        // The integer test must precede the general number test, which also accepts integers: 3 is
        // stored as an int, 3.0 as a float.
        if (a.is_boolean())
            out.emplace_back(a.get<bool>());
        else if (a.is_number_integer())
            out.emplace_back(a.get<int>());
        else if (a.is_number())
            out.emplace_back(a.get<float>());
        else if (a.is_string())
            out.emplace_back(a.get<std::string>());
        else {
            ctx.Error("an argument must be a number, bool or text");
            return false;
        }
    }
    return true;
}

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx) {
    if (j.is_null()) return true;
    if (!j.is_array()) {
        ctx.Error("expected a list of calls");
        return false;
    }
    // Good calls are still appended when another fails. The ListenerEvent codec collects into a
    // temporary list and discards it on false, so an event never receives part of its calls.
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        LocationScope at(ctx, std::to_string(i));
        const Json& c = j[i];
        // The contains checks come first because indexing a const JSON object with a missing key
        // is undefined.
        if (!c.is_object() || !c.contains("target") || !c.contains("operation") ||
            !c["operation"].is_string()) {
            ctx.Error("a call needs \"target\" and \"operation\"");
            ok = false;
            continue;
        }
        PersistentCall call;
        {
            // The inner block ends this scope early, so the later operation errors are located at
            // the call and not at its target.
            LocationScope t(ctx, "target");
            if (!FieldCodec<Ref<Component>>::Read(c["target"], call.target, ctx)) {
                ok = false;
                continue;
            }
        }
        call.operation = c["operation"].get<std::string>();
        const TypeInfo* type = Registry::TypeOf(*call.target.get());
        const OperationInfo* op = type ? type->FindOperation(call.operation) : nullptr;
        if (!op) {
            ctx.Error("no operation \"" + call.operation + "\" on " +
                      (type ? type->name : std::string("the target")));
            ok = false;
            continue;
        }
        if (c.contains("args")) {
            LocationScope a(ctx, "args");
            if (!ReadValues(c["args"], call.args, ctx)) {
                ok = false;
                continue;
            }
        }
        // Without "args" the list is empty, which suits only an operation that takes no arguments.
        if (call.args.size() != op->argCount) {
            ctx.Error(call.operation + " takes " + std::to_string(op->argCount) + " argument(s)");
            ok = false;
            continue;
        }
        out.push_back(std::move(call));
    }
    return ok;
}

// Ids not in the map come back unchanged, so a call to an object outside the copied tree keeps its
// target. The map must be sealed first, as its lookup is a binary search.
void RemapPersistentCalls(std::vector<PersistentCall>& calls, const IdRemap& r) {
    for (auto& c : calls) c.target.SetId(r(c.target.id()));
}

// The object pointer must be of the record type the fields were built for, since their readers
// cast it back unchecked.
bool ReadRecord(const Json& j, void* object, const std::vector<RecordField>& fields, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object, got ") + std::string(JsonKindName(j)));
        return false;
    }
    bool ok = true;
    // Walks the JSON keys rather than the field list, so fields the data leaves out keep their
    // current values and unknown keys are reported.
    for (auto it = j.begin(); it != j.end(); ++it) {
        LocationScope at(ctx, it.key());
        const RecordField* f = nullptr;
        for (auto& rf : fields)
            if (rf.name == it.key()) f = &rf;
        if (!f) {
            ctx.Error("unknown field \"" + it.key() + "\"");
            ok = false;
            continue;
        }
        // A failed field does not undo the others: those read before and after it stay set even
        // though the result is false.
        if (!f->read(object, it.value(), ctx)) ok = false;
    }
    return ok;
}

}  // namespace engine
