/*
 * Turns the ad settings JSON into an Ad_Configs record and answers questions about it.
 * LoadAdConfigs reads the file and hands the text to ParseAdConfigs, which passes each key to a
 * Reader that checks the type and stores the value. Parsing goes on after a bad field so that one
 * run can report several, but a single problem replaces the whole record with a
 * default-constructed one. Switches are later looked up by their position in the list, so the
 * order of entries in the file matters.
 */
#include "ads/ad_configs.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/scene_io/assets.h"

namespace {

using nlohmann::json;

// Reads the fields one by one into a record; the first problem stops nothing, but any problem
// makes the caller drop the record.
class Reader {
public:
    // Keeps only a view of the source name, which must outlive the reader. `problems` may be null;
    // messages then go to the log alone.
    Reader(std::string_view source, std::vector<std::string>* problems)
        : source_(source), problems_(problems) {}

    bool failed() const { return failed_; }

    // Sets a flag that nothing clears, which is how the caller learns at the end that the record
    // must be dropped. The line is logged before it is moved into the list.
    void Problem(const std::string& text) {
        failed_ = true;
        std::string line = dd::log::Concat("AD SETTINGS: ", source_, ": ", text);
        dd::log::Problem(line);
        if (problems_) problems_->push_back(std::move(line));
    }
    void Field(const std::string& name, std::string_view what) {
        Problem(dd::log::Concat("field '", name, "': ", what));
    }

    // The value is compared as 64 bits before narrowing, so 2147483648 is reported instead of
    // wrapping. 2.0 is refused too, because the JSON library holds it as floating point. On a
    // problem `out` keeps its old value.
    void Int(const json& v, const std::string& name, int& out) {
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
            return Field(name, "expected a whole number");
        out = int(v.get<int64_t>());
    }
    // Whole numbers are accepted as well: 3 reads as 3.0.
    void Float(const json& v, const std::string& name, float& out) {
        if (!v.is_number()) return Field(name, "expected a number");
        out = v.get<float>();
    }
    void String(const json& v, const std::string& name, std::string& out) {
        if (!v.is_string()) return Field(name, "expected a string");
        out = v.get<std::string>();
    }
    void Bool(const json& v, const std::string& name, bool& out) {
        if (!v.is_boolean()) return Field(name, "expected true or false");
        out = v.get<bool>();
    }
    // The list is built aside and then replaces `out`, so values from the file take the place of
    // the defaults instead of joining them. A bad element is reported by index, as in
    // "AdPriorityList[1]", and leaves a 0 that goes when the record is dropped.
    void Ints(const json& v, const std::string& name, std::vector<int>& out) {
        if (!v.is_array()) return Field(name, "expected an array of whole numbers");
        std::vector<int> list;
        for (size_t i = 0; i < v.size(); ++i) {
            int n = 0;
            Int(v[i], name + "[" + std::to_string(i) + "]", n);
            list.push_back(n);
        }
        out = std::move(list);
    }
    void Strings(const json& v, const std::string& name, std::vector<std::string>& out) {
        if (!v.is_array()) return Field(name, "expected an array of strings");
        std::vector<std::string> list;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string s;
            String(v[i], name + "[" + std::to_string(i) + "]", s);
            list.push_back(std::move(s));
        }
        out = std::move(list);
    }
    // Entries {"<label field>": "<name>", "IsActive": bool}; the label is checked against the
    // names of the enumeration.
    template <class Entry, class Enum>
    void Switches(const json& v, const std::string& name, const char* labelField,
                  const std::vector<std::string_view>& names, Enum Entry::*label,
                  std::vector<Entry>& out) {
        if (!v.is_array()) return Field(name, "expected an array of switches");
        std::vector<Entry> list;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = name + "[" + std::to_string(i) + "]";
            // A field missing from the object is not a problem; the entry keeps its default for
            // it.
            Entry e;
            if (!v[i].is_object()) {
                Field(at,
                      dd::log::Concat("expected {\"", labelField, "\": ..., \"IsActive\": ...}"));
                // Skipping the entry shifts the later ones down a place, but the problem just
                // reported already condemns the record.
                continue;
            }
            for (auto it = v[i].begin(); it != v[i].end(); ++it) {
                if (it.key() == "IsActive") {
                    Bool(*it, at + ".IsActive", e.IsActive);
                } else if (it.key() == labelField) {
                    // The position in `names` becomes the enumerator: "Lvl_Win" is found at index
                    // 4 and stored as Enum(4). A label that is not a string gives names.end() and
                    // is reported like an unknown name.
                    auto pos = it->is_string()
                                   ? std::find(names.begin(), names.end(), it->get<std::string>())
                                   : names.end();
                    if (pos == names.end())
                        Field(at + "." + labelField, "not a name of the enumeration");
                    else
                        e.*label = Enum(pos - names.begin());
                } else {
                    Field(at + "." + it.key(), "unknown field");
                }
            }
            list.push_back(e);
        }
        out = std::move(list);
    }

private:
    std::string_view source_;
    std::vector<std::string>* problems_;
    bool failed_ = false;
};

// Must list the names in the order of Actiontype, since an index here is cast straight to the
// enumeration. Inserting a name in the middle would relabel all those after it.
const std::vector<std::string_view> kActionNames = {
    "Launch_Ad", "Menu_Play",  "LvlSelection_Play", "Upgrade_Play", "Lvl_Win",
    "Lvl_Fail",  "Pause_Home", "Pause_Click",       "LC_Next"};
// Bound to PageType in the same way: the order is the meaning.
const std::vector<std::string_view> kPageNames = {"Menu",   "LvlSelection", "Upgrade", "InGame",
                                                  "LCPage", "LFPage",       "Pause",   "Settings",
                                                  "Store",  "Loading"};

}  // namespace

// Resets values in place without sizing the two switch lists: it only flips flags on entries
// already there, so an empty list stays empty. CurrentVersion, GiftBoxCoinsList, AdPriorityList
// and AdStartFromlvl keep what they had.
void Ad_Configs::InitValues() {
    AdDelay = 0;
    LastAdShownTime = 0;
    IsDebugOn = 1;
    IsAdsOn = 1;
    IsMenuAdOn = 1;
    WatchToUnlockPopList_LC.clear();
    WatchToUnlockPopList_LF.clear();
    GiftPopInLevels.clear();
    RatingPopInLevels = {2, 5};
    SharingPopInLevels = {50};
    MenuAdImgLink = MenuAdLinkTo = ExitAdImgLink = ExitAdLinkTo = MenuAdUrl = "";
    MgImgLinkList.clear();
    MgLinkToList.clear();
    dd::log::Info("button actions =std::vector<Ad_ButtonAction>count=", M_Ad_ButtonAction.size());
    // All actions go off before the two are switched on, so a win and a fail are the only ones
    // left active.
    for (auto& a : M_Ad_ButtonAction) a.IsActive = false;
    SetActionOn(Actiontype::Lvl_Win, true);
    SetActionOn(Actiontype::Lvl_Fail, true);
    for (auto& p : M_Ad_BannerAtPage) p.IsActive = false;
    // Indexing a shorter list would run past its end, so the Pause banner is set only when that
    // entry exists.
    if (M_Ad_BannerAtPage.size() > size_t(PageType::Pause))
        M_Ad_BannerAtPage[size_t(PageType::Pause)].IsActive = true;
    RotationAdsList = RotationVideoAdsList = RotationBannerAdsList = {1};
    IsRwdAdBreakEnabled = 0;
}

// Looks the entry up by position and ignores its CurrentAction label. An action beyond the end of
// the list counts as off.
bool Ad_Configs::ActionOn(Actiontype action) const {
    size_t i = size_t(action);
    return i < M_Ad_ButtonAction.size() && M_Ad_ButtonAction[i].IsActive;
}

bool Ad_Configs::BannerAt(PageType page) const {
    size_t i = size_t(page);
    return i < M_Ad_BannerAtPage.size() && M_Ad_BannerAtPage[i].IsActive;
}

// An action with no entry is ignored; the list is not grown.
void Ad_Configs::SetActionOn(Actiontype action, bool on) {
    size_t i = size_t(action);
    if (i < M_Ad_ButtonAction.size()) M_Ad_ButtonAction[i].IsActive = on;
}

bool Ad_Configs::InList(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

Ad_Configs ParseAdConfigs(std::string_view jsonText, std::string_view sourceName,
                          std::vector<std::string>* problems) {
    Reader r(sourceName, problems);
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        r.Problem(dd::log::Concat("not valid JSON (", e.what(), "); ads are off"));
        return {};
    }
    // Valid JSON can still be an array or a bare number, which has no keys to walk.
    if (!root.is_object()) {
        r.Problem("expected a JSON object at the top; ads are off");
        return {};
    }
    // Starts from the defaults, so a key absent from the file keeps its default without being
    // reported.
    Ad_Configs c;
    // The library keeps object keys sorted, so problems come out in alphabetical order, not in
    // file order. An unknown key counts as a problem, so one misspelt name costs the whole record.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& k = it.key();
        const json& v = *it;
        if (k == "CurrentVersion")
            r.String(v, k, c.CurrentVersion);
        else if (k == "AdDelay")
            r.Int(v, k, c.AdDelay);
        else if (k == "LastAdShownTime")
            r.Float(v, k, c.LastAdShownTime);
        else if (k == "IsDebugOn")
            r.Int(v, k, c.IsDebugOn);
        else if (k == "IsAdsOn")
            r.Int(v, k, c.IsAdsOn);
        else if (k == "IsMenuAdOn")
            r.Int(v, k, c.IsMenuAdOn);
        else if (k == "WatchToUnlockPopList_LC")
            r.Ints(v, k, c.WatchToUnlockPopList_LC);
        else if (k == "WatchToUnlockPopList_LF")
            r.Ints(v, k, c.WatchToUnlockPopList_LF);
        else if (k == "RatingPopInLevels")
            r.Ints(v, k, c.RatingPopInLevels);
        else if (k == "SharingPopInLevels")
            r.Ints(v, k, c.SharingPopInLevels);
        else if (k == "GiftPopInLevels")
            r.Ints(v, k, c.GiftPopInLevels);
        else if (k == "GiftBoxCoinsList")
            r.Ints(v, k, c.GiftBoxCoinsList);
        else if (k == "MenuAdImgLink")
            r.String(v, k, c.MenuAdImgLink);
        else if (k == "MenuAdLinkTo")
            r.String(v, k, c.MenuAdLinkTo);
        else if (k == "ExitAdImgLink")
            r.String(v, k, c.ExitAdImgLink);
        else if (k == "ExitAdLinkTo")
            r.String(v, k, c.ExitAdLinkTo);
        else if (k == "MenuAdUrl")
            r.String(v, k, c.MenuAdUrl);
        else if (k == "MgImgLinkList")
            r.Strings(v, k, c.MgImgLinkList);
        else if (k == "MgLinkToList")
            r.Strings(v, k, c.MgLinkToList);
        else if (k == "M_Ad_ButtonAction")
            r.Switches(v, k, "CurrentAction", kActionNames, &Ad_ButtonAction::CurrentAction,
                       c.M_Ad_ButtonAction);
        else if (k == "M_Ad_BannerAtPage")
            r.Switches(v, k, "CurrentPage", kPageNames, &Ad_BannerAtPage::CurrentPage,
                       c.M_Ad_BannerAtPage);
        else if (k == "RotationAdsList")
            r.Ints(v, k, c.RotationAdsList);
        else if (k == "RotationVideoAdsList")
            r.Ints(v, k, c.RotationVideoAdsList);
        else if (k == "RotationBannerAdsList")
            r.Ints(v, k, c.RotationBannerAdsList);
        else if (k == "AdPriorityList")
            r.Ints(v, k, c.AdPriorityList);
        else if (k == "IsRwdAdBreakEnabled")
            r.Int(v, k, c.IsRwdAdBreakEnabled);
        else if (k == "AdStartFromlvl")
            r.Int(v, k, c.AdStartFromlvl);
        else
            r.Field(k, "unknown field");
    }
    // All or nothing: fields that were read correctly are dropped along with the bad ones, so no
    // half-read settings reach the caller.
    if (r.failed()) {
        dd::log::Problem("AD SETTINGS: ", sourceName, ": ads are off for this run");
        return {};
    }
    return c;
}

Ad_Configs LoadAdConfigs(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The temporary string lives until the end of this statement, long enough for the view the
        // Reader keeps.
        Reader(file.string(), problems).Problem("cannot be read; ads are off");
        return {};
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser rejects, so it ends as a reported
    // problem and not as silent defaults.
    text << in.rdbuf();
    dd::log::Info(" ************** Awake");
    dd::log::Info("************* OnEnable");
    return ParseAdConfigs(text.str(), file.string(), problems);
}

// Built anew on each call, so it follows the content root set at that moment.
std::filesystem::path AdConfigsFile() {
    return dd::Assets::ContentRoot() / "settings" / "ad_configs.json";
}
