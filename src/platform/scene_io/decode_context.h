#pragma once
// What field readers need from the file being read: objects and components by path, stand-in ids
// for references, and one error message. Internal to scene_io: the codecs (field_codec.h) read
// through it and the scene parser implements it.
//
// Objects are numbered in creation order over the whole file, prefab instances included; a
// component is an object number plus its index on that object.
#include <string>
#include <string_view>

#include "platform/core/id.h"

namespace dd {

struct TypeInfo;

class DecodeContext {
public:
    virtual ~DecodeContext() = default;

    // The object at `path` ("Level/Camera" from the file's roots, "." the object holding the
    // field, "./Child/Sub" below it). False, with the error set, when there is none.
    virtual bool FindObject(const std::string& path, int& object) = 0;
    virtual int ComponentCount(int object) const = 0;
    virtual const TypeInfo& ComponentType(int object, int slot) const = 0;
    // A stand-in for the object (slot < 0) or component that instantiating the file creates;
    // the builder replaces it with the real id before anything wakes up.
    virtual Id Placeholder(int object, int slot) = 0;

    // Records the first failure; returns false so readers can `return ctx.Fail(...)`.
    bool Fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorWhere_ = where;
        }
        return false;
    }
    // Something left out that does not stop the file loading (an optional asset); logged with
    // the file, object and field where the reader knows them.
    virtual void Warn(const std::string& message);
    // A failure of a number of the right kind outside the field's bounds or its type's range;
    // settings files keep the default for such a field (settings_file.h), scenes refuse it.
    bool FailBounds(std::string message) {
        if (error_.empty()) outOfBounds_ = true;
        return Fail(std::move(message));
    }
    bool failed() const { return !error_.empty(); }
    bool outOfBounds() const { return outOfBounds_; }
    const std::string& error() const { return error_; }
    // `where` at the time of the failure: "points[3]", "colors.active".
    const std::string& errorWhere() const { return errorWhere_; }

    // The position being read inside a field, for messages; see PathScope.
    std::string where;
    int depth = 0;  // nesting of records, bounded so recursive record types cannot run away

private:
    std::string error_;
    std::string errorWhere_;
    bool outOfBounds_ = false;
};

// Appends a step ("[3]", ".active") to ctx.where for the lifetime of the scope.
class PathScope {
public:
    PathScope(DecodeContext& ctx, std::string_view step) : ctx_(ctx), size_(ctx.where.size()) {
        ctx_.where += step;
    }
    ~PathScope() { ctx_.where.resize(size_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    DecodeContext& ctx_;
    size_t size_;
};

}  // namespace dd
