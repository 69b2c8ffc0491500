#include "platform/scene_io/json_file.h"

#include <fstream>
#include <sstream>

#include "platform/scene_io/assets.h"

namespace dd {

bool ParseJsonText(const std::string& text, const std::string& shownName, nlohmann::json& out,
                   std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // Line and column of the byte where parsing stopped (e.byte counts from 1).
        size_t end = std::min(text.size(), e.byte > 0 ? size_t(e.byte - 1) : size_t(0));
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // nlohmann's text is "[json.exception.parse_error.101] parse error at ...: <what>".
        std::string what = e.what();
        if (size_t at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        error = shownName + ": line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": JSON " + what;
        return false;
    }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string shown = Assets::DisplayPath(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = shown + ": no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = shown + ": cannot read the file";
        return false;
    }
    return ParseJsonText(text.str(), shown, out, error);
}

bool ContentFile(std::string_view folder, const std::string& name, std::filesystem::path& out,
                 std::string& error) {
    bool plain = !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos &&
                 name.find('\0') == std::string::npos;
    for (size_t start = 0; plain && start <= name.size();) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view step(name.data() + start, end - start);
        if (step.empty() || step == "." || step == "..") plain = false;
        start = end + 1;
    }
    if (!plain) {
        error = "bad name '" + name + "': expected a name like \"Ball\" or \"Prebuilds/Set 1\"";
        return false;
    }
    out = Assets::ContentRoot() / std::string(folder) / (name + ".json");
    return true;
}

}  // namespace dd
