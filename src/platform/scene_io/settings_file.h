#pragma once
// Settings files: the typed records the game reads besides its scenes (content/settings/*.json,
// the skins, the build list), read with the scene files' field kinds and bounds
// (field_codec.h) through ParseJsonText, so no file, however damaged, ends the process.
//
// A settings record is a plain struct whose fields are registered once, with their bounds:
//   const StructInfo& fields = SettingsRecord<PhysicsSettings>("PhysicsSettings")
//       .Field("velocityIterations", &PhysicsSettings::velocityIterations,
//              FieldRange::Within(1, 100))
//       .Field("gravity", &PhysicsSettings::gravity, FieldRange::Within(-1000, 1000));
// and read by the file's row of the table below:
//   SettingsReader reader(SettingsFile::Physics, "content/settings/physics.json", &problems);
//   reader.Read(text, settings);
//
// What a bad field does is the file's rule, never the reader's caller: the whole record is
// refused (the caller keeps what it had, usually a fresh record), or that field keeps its
// default and the rest is read. A number outside its field's bounds (or its type's range) keeps
// its default in every file. Either way every problem is one line, logged at error level:
//   "<TAG>: <file>: field '<name>': <what>[; using the default]"
// and a refused record adds "<TAG>: <file>: <outcome>". docs/scene-format.md shows the table.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_io/registry.h"

namespace dd {

enum class SettingsFile {
    AdConfigs,
    Physics,
    SandboxAds,
    Deployment,
    Promotion,
    Skin,
    BuildList,
    Levels
};

enum class BadField {
    RefusesRecord,  // any problem refuses the whole record
    KeepsDefault,   // a bad or unknown field is skipped: it keeps its default
};

struct SettingsRule {
    SettingsFile file;
    const char* tag;   // starts every line: "PHYSICS"
    const char* path;  // under the content root: "settings/physics.json"
    BadField badField;
    const char* outcome;  // what a refused record means for the player
};

// The table: one row per settings file.
std::span<const SettingsRule> SettingsRules();
const SettingsRule& RuleOf(SettingsFile file);

// Registers R as a field record (ComponentRegistry::Record) for the settings reader. Fields may
// take a FieldRange, or a check for what a range cannot say (a link, names listed once):
// `check(value, ctx)` returns true, or ctx.Fail(what is wrong).
template <class R>
class SettingsRecord {
public:
    explicit SettingsRecord(std::string name)
        : info_(ComponentRegistry::Get().AddRecord(std::move(name), typeid(R))) {}

    template <class M, class C>
    SettingsRecord& Field(std::string name, M C::*member) {
        RecordBuilder<R>(info_).Field(std::move(name), member);
        return *this;
    }
    template <class M, class C>
    SettingsRecord& Field(std::string name, M C::*member, FieldRange range) {
        RecordBuilder<R>(info_).Field(std::move(name), member, range);
        return *this;
    }
    template <class M, class C>
    SettingsRecord& Field(std::string name, M C::*member,
                          bool (*check)(const M& value, DecodeContext& ctx)) {
        info_.AddField(std::make_unique<CheckedField<M, C>>(std::move(name), member, check));
        return *this;
    }

    operator const StructInfo&() const { return info_; }

private:
    template <class M, class C>
    class CheckedField final : public FieldInfo {
    public:
        using Check = bool (*)(const M&, DecodeContext&);
        CheckedField(std::string name, M C::*member, Check check)
            : FieldInfo(name), inner_(std::move(name), member), member_(member), check_(check) {}
        bool Decode(const nlohmann::json& value, DecodeContext& ctx,
                    FieldSetter& out) const override {
            if (!inner_.Decode(value, ctx, out)) return false;
            R probe{};
            out(&probe);
            return check_(probe.*member_, ctx);
        }
        void Visit(void* owner, FieldVisitor& visitor) const override {
            inner_.Visit(owner, visitor);
        }

    private:
        codec::MemberField<R, C, M> inner_;
        M C::*member_;
        Check check_;
    };

    StructInfo& info_;
};

// Reads one settings file by its rule. `shownName` names it in every line (usually its path
// under the content root); problems are also appended to `problems` when given.
class SettingsReader {
public:
    SettingsReader(SettingsFile file, std::string shownName,
                   std::vector<std::string>* problems = nullptr);

    // Reads `text` into `record`, whose type is a SettingsRecord. False when the record is
    // refused; `record` is then as it was.
    template <class R>
    bool Read(std::string_view text, R& record) {
        const StructInfo* info = FindRecordInfo(typeid(R));
        if (rule_.badField == BadField::KeepsDefault) return ReadInto(text, info, &record);
        R read = record;
        if (!ReadInto(text, info, &read)) return false;
        record = std::move(read);
        return true;
    }
    // The same for a file; one that cannot be read is a problem of its own.
    template <class R>
    bool ReadFile(const std::filesystem::path& file, R& record) {
        std::string text;
        if (!ReadText(file, text)) return !Refused();
        return Read(text, record);
    }

    // A problem of the file as a whole ("cannot be read") or of one field ("field 'x': ...").
    void FileProblem(std::string_view what);
    void FieldProblem(std::string_view field, std::string_view what);

    const SettingsRule& rule() const { return rule_; }
    // A problem other than a number outside its bounds (which keeps its default in every file).
    bool failed() const { return !first_.empty(); }
    // The first such line without its tag: "<file>: field 'x': ...".
    const std::string& firstProblem() const { return first_; }

private:
    bool ReadInto(std::string_view text, const StructInfo* info, void* record);
    bool ReadText(const std::filesystem::path& file, std::string& text);
    bool Refused();
    // `counts`: the line counts against the record (a refusing file refuses it).
    void Line(std::string text, bool counts = true);

    const SettingsRule& rule_;
    std::string shown_;
    std::vector<std::string>* problems_;
    std::string first_;
};

}  // namespace dd
