/*
 * Reads a JSON settings text into a registered record, under a rule chosen by which settings file
 * it is. The rule decides what a bad field costs: that field alone, which keeps its default, or
 * the whole record. ReadInto parses the text, decodes every known field into a setter, and runs
 * the setters on the record at the very end, after the decision to refuse has been made. Problems
 * pass through Line, which logs them and also adds them to the caller's list if there is one.
 */
#include "platform/scene_io/settings_file.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace dd {

namespace {

// Each row gives the file, the tag that opens its log lines, its path, what a bad field costs, and
// the outcome text, which Refused prints for a RefusesRecord row.
constexpr SettingsRule kRules[] = {
    {SettingsFile::AdConfigs, "AD SETTINGS", "settings/ad_configs.json", BadField::RefusesRecord,
     "ads are off for this run"},
    {SettingsFile::Physics, "PHYSICS", "settings/physics.json", BadField::KeepsDefault,
     "that field keeps its default"},
    {SettingsFile::SandboxAds, "SANDBOX ADS", "settings/sandbox_ads.json", BadField::KeepsDefault,
     "that field keeps its default"},
    {SettingsFile::Deployment, "DEPLOYMENT", "settings/deployment.json", BadField::KeepsDefault,
     "that field keeps its default; the ad layer stays off for the run"},
    {SettingsFile::Promotion, "PROMOTION", "settings/promotion.json", BadField::KeepsDefault,
     "that field keeps its default"},
    {SettingsFile::Skin, "SKINS", "skins/<name>.json", BadField::RefusesRecord,
     "the skin is left out of the shop"},
    {SettingsFile::BuildList, "BUILD LIST", "scenes/build.json", BadField::RefusesRecord,
     "the build list stays as it was"},
    {SettingsFile::Levels, "LEVELS", "settings/levels.json", BadField::KeepsDefault,
     "that field keeps its default"},
};

// Settings files hold values only: a reference or a bound call has nothing to point at.
class SettingsContext final : public DecodeContext {
public:
    // Refusing here means a decoder gets no object index from this context, so the component
    // methods below have nothing real to describe.
    bool FindObject(const std::string&, int&) override {
        return Fail("a settings file holds no references");
    }
    int ComponentCount(int) const override { return 0; }
    const TypeInfo& ComponentType(int, int) const override {
        // Static because the method returns a reference.
        static const TypeInfo none("", typeid(void));
        return none;
    }
    Id Placeholder(int, int) override { return Id{}; }
};

// A number too large for a double: where its text ends and the field that holds it
// ("errors.NoFill", "RatingPopInLevels[1]").
struct Overflow {
    // One past the token's last character. In {"a":1e999} the token 1e999 takes characters 5 to 9,
    // so `end` is 10.
    size_t end = 0;
    std::string token, field;
};

// Walks the text as the JSON reader does, keeping the path to the value being read, and stops
// at the first number too large for a double.
class OverflowFinder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool found = false;
    Overflow overflow;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Push(false); }
    // A key belongs to the innermost open object, whose frame is on top of the stack.
    bool key(string_t& key) override {
        frames_.back().key = key;
        return true;
    }
    bool end_object() override { return Pop(); }
    bool start_array(std::size_t) override { return Push(true); }
    bool end_array() override { return Pop(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        // 406 is the library's id for a number overflow. Returning false stops the parser in
        // either case, and `found` tells the two apart.
        if (e.id != 406) return false;  // other errors are ParseJsonText's to tell
        found = true;
        overflow.end = position;
        overflow.token = token;
        // Joins the open containers from the outside in: an object adds its current key, with a
        // dot unless it is the outermost, and an array adds its index. Keys "errors" and "NoFill"
        // give "errors.NoFill".
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            overflow.field += f.array ? codec::IndexStep(f.index) : (i ? "." : "") + f.key;
        }
        return false;
    }

private:
    struct Frame {
        bool array;
        size_t index = 0;
        std::string key;
    };
    // Runs after a value has been read, so during a read the index is that of the value in
    // progress: in [1, 1e999] the first element moves it to 1, where the overflow is found.
    // Objects need no count, as the next key replaces the last.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Push(bool array) {
        frames_.push_back({array, 0, {}});
        return true;
    }
    // A closed container is itself a finished value of the one around it, so the parent array's
    // index has to advance too.
    bool Pop() {
        frames_.pop_back();
        return Value();
    }
    std::vector<Frame> frames_;
};

// The first overflowing number of `text`, if any.
bool FindOverflow(std::string_view text, Overflow& out) {
    OverflowFinder finder;
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    } catch (const std::exception&) {
        return false;
    }
    out = finder.overflow;
    // The caller cuts the token out by position, so a result counts only if the text just before
    // `end` is that very token.
    return finder.found && out.end >= out.token.size() && out.end <= text.size() &&
           text.substr(out.end - out.token.size(), out.token.size()) == out.token;
}

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const SettingsRule> SettingsRules() {
    return kRules;
}

// A new SettingsFile value needs a row in kRules: where asserts are compiled out, a missing row
// yields the first one's rule.
const SettingsRule& RuleOf(SettingsFile file) {
    for (const SettingsRule& r : kRules)
        if (r.file == file) return r;
    assert(false && "every settings file has a row");
    return kRules[0];
}

// `problems` may be null; otherwise the list must outlive the reader, which appends to it.
SettingsReader::SettingsReader(SettingsFile file, std::string shownName,
                               std::vector<std::string>* problems)
    : rule_(RuleOf(file)), shown_(std::move(shownName)), problems_(problems) {}

// Keeps the first counted problem in `first_` without the tag, while the log and the caller's list
// get the tagged line. With `counts` false the line is reported but not kept as the first.
void SettingsReader::Line(std::string text, bool counts) {
    if (counts && first_.empty()) first_ = log::Concat(shown_, ": ", text);
    std::string line = log::Concat(rule_.tag, ": ", shown_, ": ", text);
    log::Problem(line);
    if (problems_) problems_->push_back(std::move(line));
}

void SettingsReader::FileProblem(std::string_view what) {
    const bool keeps = rule_.badField == BadField::KeepsDefault;
    Line(log::Concat(what, keeps ? "; using all defaults" : ""));
}

void SettingsReader::FieldProblem(std::string_view field, std::string_view what) {
    const bool keeps = rule_.badField == BadField::KeepsDefault;
    Line(log::Concat("field '", field, "': ", what, keeps ? "; using the default" : ""));
}

// False for a KeepsDefault file whatever went wrong. ReadInto calls it once on each way out, so
// the outcome is logged once per read.
bool SettingsReader::Refused() {
    if (rule_.badField == BadField::KeepsDefault || !failed()) return false;
    log::Problem(rule_.tag, ": ", shown_, ": ", rule_.outcome);
    return true;
}

bool SettingsReader::ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing. A directory is not a
    // regular file and ends up here as well.
    if (!std::filesystem::is_regular_file(file, ec)) {
        FileProblem("no such file");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        FileProblem("cannot be read");
        return false;
    }
    std::ostringstream read;
    // An empty file gives an empty text and still returns true; it is the parser that then finds
    // nothing to read.
    read << in.rdbuf();
    text = std::move(read).str();
    return true;
}

// False means the record was refused. For a KeepsDefault file the result is true even when the
// text cannot be parsed, with the record left as the caller passed it.
bool SettingsReader::ReadInto(std::string_view text, const StructInfo* info, void* record) {
    assert(info && "a settings record is registered with SettingsRecord<R> before it is read");
    // A number too large for a double costs its own field only: it is read as null, and the
    // field is reported. A file of many such numbers is simply not read.
    constexpr size_t kMaxOverflows = 16;
    std::string work(text);
    std::vector<Overflow> overflows;
    nlohmann::json root;
    std::string error;
    bool parsed = ParseJsonText(work, "", root, error);
    // The finder stops at the first overflow, so the text is patched and parsed again for one
    // number at a time: {"a":1e999} becomes {"a":null}. After 16 replacements the loop gives up,
    // and a seventeenth such number is reported as a problem of the whole file.
    for (Overflow o; !parsed && overflows.size() < kMaxOverflows && FindOverflow(work, o);) {
        work.replace(o.end - o.token.size(), o.token.size(), "null");
        overflows.push_back(std::move(o));
        parsed = ParseJsonText(work, "", root, error);
    }
    auto overflowText = [](const Overflow& o) {
        return "number overflow parsing '" + o.token + "' (numbers must fit a double)";
    };
    if (!parsed) {
        FileProblem(error.substr(2));  // ParseJsonText's own ": " before the place
        return !Refused();
    }
    if (!root.is_object()) {
        // A text that is just one huge number has become null by now; naming the overflow is truer
        // to the file than "got null".
        FileProblem(!overflows.empty() ? overflowText(overflows[0])
                                       : "expected an object of " + info->name + " fields, got " +
                                             codec::Describe(root));
        return !Refused();
    }
    std::vector<FieldSetter> read;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Matches the top-level key an overflow lies under: "errors" matches "errors",
        // "errors.NoFill" and "errors[1]" but not "errorsMax". The whole field is then skipped,
        // since decoding would meet the null put in its place.
        auto overflow = std::find_if(overflows.begin(), overflows.end(), [&](const Overflow& o) {
            return o.field.rfind(it.key(), 0) == 0 &&
                   (o.field.size() == it.key().size() || o.field[it.key().size()] == '.' ||
                    o.field[it.key().size()] == '[');
        });
        if (overflow != overflows.end()) {
            FieldProblem(overflow->field, overflowText(*overflow));
            continue;
        }
        const FieldInfo* field = info->FindField(it.key());
        if (!field) {
            const bool keeps = rule_.badField == BadField::KeepsDefault;
            Line(log::Concat("field '", it.key(), "': unknown field", keeps ? "; ignored" : ""));
            continue;
        }
        // A fresh context per field, so that one field's error does not carry over to the next.
        SettingsContext ctx;
        FieldSetter set;
        bool ok;
        {
            PathScope at(ctx, it.key());
            ok = field->Decode(it.value(), ctx, set);
        }
        // Setters are collected, not run, because a later field may still get the record refused.
        // An out-of-bounds value is reported with `counts` false and costs its own field,
        // whichever rule applies.
        if (ok)
            read.push_back(std::move(set));
        else if (ctx.outOfBounds())
            Line(
                log::Concat("field '", ctx.errorWhere(), "': ", ctx.error(), "; using the default"),
                false);
        else
            FieldProblem(ctx.errorWhere(), ctx.error());
    }
    if (Refused()) return false;
    // Reached when nothing was refused, so a refused record has had no field changed.
    for (const FieldSetter& set : read) set(record);
    return true;
}

}  // namespace dd
