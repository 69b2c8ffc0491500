/*
 * Turns JSON text into a value or a one-line error message. ReadJsonText loads the file and hands
 * its bytes to ParseJsonText, which catches the library's exceptions and uses Where to place
 * syntax errors. On success the error string is left untouched.
 */
#include "platform/core/json_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dd {

namespace {

std::string Where(std::string_view text, size_t byte) {
    // nlohmann's byte counts from 1 and points at the byte where reading stopped.
    size_t end = std::min(text.size(), byte > 0 ? byte - 1 : size_t(0));
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& shownName, nlohmann::json& out,
                   std::string& error) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's text is "[json.exception.parse_error.101] parse error at ...: <what>".
        std::string what = e.what();
        if (size_t at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        error = shownName + ": " + Where(text, e.byte) + ": JSON " + what;
    } catch (const nlohmann::json::out_of_range& e) {
        // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
        std::string what = e.what();
        if (size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        error = shownName + ": JSON " + what + " (numbers must fit a double)";
    } catch (const std::exception& e) {
        error = shownName + ": JSON cannot be read (" + e.what() + ")";
    }
    // A throwing parse never reaches the assignment above, so without this the caller's old value
    // would remain in out.
    out = nlohmann::json();
    return false;
}

bool ReadJsonText(const std::filesystem::path& file, const std::string& shownName,
                  nlohmann::json& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = shownName + ": no such file";
        return false;
    }
    // Binary mode keeps the bytes unconverted, so reported positions match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        error = shownName + ": cannot read the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), shownName, out, error);
}

}  // namespace dd
