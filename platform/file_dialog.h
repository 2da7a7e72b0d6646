// The dialog that asks for a file to open or to save in.
//
// It appears when it is made, and its user pumps events until it has finished:
//
//     while (!dialog->finished()) dispatch(next_event(deadline));
//
// Other windows go on painting meanwhile, but get no input.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileFilter {
    std::string description;
    std::string patterns;  // "*.htm;*.html"; "*.*" matches every name
};

struct FileRequest {
    bool saving = false;  // opening wants a file that exists; saving asks before it names one
    std::string title;    // empty for "Open" or "Save As"
    std::string name;     // to begin with; may include a directory
    std::vector<FileFilter> filters;
};

class Dialog;

class FileDialog {
public:
    explicit FileDialog(FileRequest request);
    ~FileDialog();

    bool finished() const;
    std::optional<std::string> path() const;  // absolute; nothing when cancelled

private:
    class Form;
    std::unique_ptr<Form> form_;
};

// Asks whether a file that exists may be replaced, as the file dialog asks when saving. It is pumped in the
// same way.
class ReplaceQuestion {
public:
    explicit ReplaceQuestion(const std::string& path);
    ~ReplaceQuestion();

    bool finished() const;
    bool confirmed() const { return confirmed_; }

private:
    std::unique_ptr<Dialog> question_;
    bool confirmed_ = false;
};

}  // namespace platform
