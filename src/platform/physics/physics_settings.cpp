/*
 * Turns JSON text into a PhysicsSettings that starts out with the struct's defaults, overwriting a
 * field once its value has passed a type and range check. LoadPhysicsSettings reads the file and
 * hands its text to ParsePhysicsSettings, which drives a file-local Reader over the root object.
 * The Reader methods write straight into the settings being built and send refusals through one
 * shared reporting path. Text that does not parse, or a root that is not an object, returns early,
 * before a field is read.
 */
#include "platform/physics/physics_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace dd {
namespace {

using nlohmann::json;

// Keeps a view of the source name and a borrowed, possibly null problem list, so both must outlive
// the Reader.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>* problems)
        : source_(source), problems_(problems) {}

    void Problem(const std::string& text) {
        std::string line = log::Concat("PHYSICS: ", source_, ": ", text);
        // Logged before the push below, which moves the string away.
        log::Error(line);
        if (problems_) problems_->push_back(std::move(line));
    }

    void FieldProblem(std::string_view field, std::string_view what) {
        Problem(log::Concat("field '", field, "': ", what, "; using the default"));
    }

    // `out` comes in holding the default and is written only on the last line, so each early
    // return keeps it. `loOpen` excludes `lo` itself.
    void Float(const json& root, const char* field, float lo, float hi, bool loOpen, float& out) {
        auto it = root.find(field);
        if (it == root.end()) return;
        if (!it->is_number()) return FieldProblem(field, "expected a number");
        const double v = it->get<double>();
        const float f = float(v);  // range checked as stored, so 0.005 is not 0.005000001
        // With `lo` 0.005 and `loOpen`, a file value of 0.005 becomes the same float as `lo` and
        // is refused. As a double it would be slightly larger and pass.
        const bool aboveLo = loOpen ? f > lo : f >= lo;
        if (!std::isfinite(v) || !aboveLo || f > hi) {
            return FieldProblem(
                field, log::Concat(v, " is outside ", loOpen ? "(" : "[", lo, ", ", hi, "]"));
        }
        out = f;
    }

    void Int(const json& root, const char* field, int lo, int hi, int& out) {
        auto it = root.find(field);
        if (it == root.end()) return;
        // The JSON library stores 8.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (!it->is_number_integer()) return FieldProblem(field, "expected a whole number");
        // Compared in 64 bits before narrowing: 4294967304 is refused, where a plain int cast
        // would turn it into 8.
        const int64_t v = it->get<int64_t>();
        if (v < lo || v > hi) {
            return FieldProblem(field, log::Concat(v, " is outside [", lo, ", ", hi, "]"));
        }
        out = int(v);
    }

    void Vec2(const json& root, const char* field, glm::vec2& out) {
        auto it = root.find(field);
        if (it == root.end()) return;
        // The size test must come before the element tests, which index 0 and 1. Both components
        // are taken or neither is.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            return FieldProblem(field, "expected an array of two numbers");
        }
        const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1000.0 ||
            std::fabs(y) > 1000.0) {
            return FieldProblem(field, "components must be finite and within [-1000, 1000]");
        }
        out = glm::vec2(float(x), float(y));
    }

private:
    std::string_view source_;
    std::vector<std::string>* problems_;
};

// Must name each field read in ParsePhysicsSettings: one left out would be applied and still
// reported as unknown.
constexpr const char* kFields[] = {"gravity",
                                   "velocityIterations",
                                   "positionIterations",
                                   "defaultFriction",
                                   "defaultRestitution",
                                   "defaultDensity",
                                   "pathMinPointDistance"};

}  // namespace

PhysicsSettings ParsePhysicsSettings(std::string_view jsonText, std::string_view sourceName,
                                     std::vector<std::string>* problems) {
    PhysicsSettings s;
    Reader r(sourceName, problems);
    json root;
    std::string error;
    if (!ParseJsonText(jsonText, "", root, error)) {
        r.Problem(log::Concat("not valid JSON (", error.substr(2), "); using all defaults"));
        return s;
    }
    if (!root.is_object()) {
        r.Problem("expected a JSON object at the top; using all defaults");
        return s;
    }
    // Only reports, so a misspelt "gravty" yields a problem line while gravity keeps its default.
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (const char* f : kFields) known = known || it.key() == f;
        if (!known) r.Problem(log::Concat("unknown field '", it.key(), "'; ignored"));
    }
    r.Vec2(root, "gravity", s.gravity);
    r.Int(root, "velocityIterations", 1, 100, s.velocityIterations);
    r.Int(root, "positionIterations", 1, 100, s.positionIterations);
    r.Float(root, "defaultFriction", 0.0f, 10.0f, false, s.defaultFriction);
    r.Float(root, "defaultRestitution", 0.0f, 1.0f, false, s.defaultRestitution);
    r.Float(root, "defaultDensity", 0.0f, 1000.0f, true, s.defaultDensity);
    r.Float(root, "pathMinPointDistance", 0.005f, 1.0f, true, s.pathMinPointDistance);
    return s;
}

PhysicsSettings LoadPhysicsSettings(const std::string& path, std::vector<std::string>* problems) {
    // Binary mode hands the parser the bytes as stored, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Reader(path, problems).Problem("cannot be read; using all defaults");
        return PhysicsSettings{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePhysicsSettings(text.str(), path, problems);
}

}  // namespace dd
