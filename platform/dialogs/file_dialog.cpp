#include "platform/file_dialog.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/list_box.h"
#include "platform/dialogs/text_field.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    bool is_directory;
};

bool matches(const std::string& name, const std::string& patterns) {
    std::istringstream list(patterns);
    for (std::string pattern; std::getline(list >> std::ws, pattern, ';');)
        if (pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

// Directories first. Hidden files are left out, but can be named.
std::vector<Entry> list_directory(const fs::path& directory, const std::string& patterns,
                                  std::error_code& error) {
    std::vector<Entry> entries;
    for (fs::directory_iterator file(directory, error), end; !error && file != end; file.increment(error)) {
        std::error_code ignored;
        Entry entry{file->path().filename(), file->is_directory(ignored)};
        if (!entry.name.starts_with('.') && (entry.is_directory || matches(entry.name, patterns)))
            entries.push_back(entry);
    }
    std::ranges::sort(entries, {}, [](const Entry& entry) {
        return std::pair(!entry.is_directory, to_lower_case(entry.name));
    });
    return entries;
}

bool is_folder(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// A dialog starts where the one before it ended.
std::string& last_directory() {
    static auto& directory = *new std::string(absolute_path("."));
    return directory;
}

}  // namespace

class FileDialog::Form final : public Dialog {
public:
    explicit Form(FileRequest request)
        : Dialog(request.saving ? "Save" : "Open"), request_(std::move(request)) {
        if (request_.filters.empty()) request_.filters = {{"All files (*.*)", "*.*"}};
        if (request_.title.empty()) request_.title = request_.saving ? "Save As" : "Open";
        files_.selection_changed = [this] { name_.set_text(from_utf8(entries_[files_.selected()].name)); };
        files_.activated = [this] { accept(); };
        filter_list_.activates_on_single_click = true;
        filter_list_.activated = [this] { choose_filter(filter_list_.selected()); };

        fs::path initial = absolute_path(request_.name, last_directory());
        directory_ = is_folder(initial) ? initial : initial.parent_path();
        if (!is_folder(directory_)) directory_ = "/";
        if (!is_folder(initial)) name_.set_text(from_utf8(initial.filename().string()));
        choose_filter(0);
        open(request_.title, {560, 420},
             {&location_, &up_, &files_, &name_label_, &name_, &filter_label_, &filter_, &message_}, name_);
    }

    std::optional<std::string> result;

private:
    void lay_out(Rect content, Rect footer) override {
        constexpr int label_width = 52;
        constexpr int up_width = 56;
        auto take_bottom_row = [&](Label& label, Widget& field) {
            int top = content.bottom - theme::row_height;
            label.box = {content.left, top, content.left + label_width, content.bottom};
            field.box = {label.box.right, top, content.right, content.bottom};
            content.bottom = top - theme::gap;
        };
        take_bottom_row(filter_label_, filter_);
        take_bottom_row(name_label_, name_);
        up_.box = {content.right - up_width, content.top, content.right, content.top + theme::row_height};
        location_.box = {content.left, content.top, up_.box.left - theme::gap, up_.box.bottom};
        files_.box = {content.left, up_.box.bottom + theme::gap, content.right, content.bottom};
        message_.box = footer;
        show_location();
    }

    // Of a long path, the end says more than the beginning.
    void show_location() {
        std::string path = from_utf8(directory_);
        location_.text = path;
        for (std::size_t cut = 1; cut < path.size() && text_width(location_.text) > location_.box.width();
             cut++)
            location_.text = "\x85" + path.substr(cut);
    }

    void show_directory(std::string directory) {
        std::error_code error;
        directory_ = std::move(directory);
        entries_ = list_directory(directory_, request_.filters[filter_index_].patterns, error);
        std::vector<ListBox::Row> rows;
        for (const Entry& entry : entries_)
            rows.push_back(
                {from_utf8(entry.name), entry.is_directory ? ListBox::Icon::folder : ListBox::Icon::file});
        files_.set_rows(std::move(rows));
        message_.text = error ? error.message() : "";
        show_location();
    }

    void offer_filters() {
        std::vector<ListBox::Row> rows;
        for (const FileFilter& filter : request_.filters) rows.push_back({filter.description});
        int height = std::min<int>(rows.size() * ListBox::row_height + 4, filter_.box.top - theme::margin);
        filter_list_.box = {filter_.box.left, filter_.box.top + 1 - height, filter_.box.right,
                            filter_.box.top + 1};
        filter_list_.set_rows(std::move(rows));
        filter_list_.select(filter_index_);
        show_overlay(&filter_list_);
    }

    void choose_filter(int index) {
        show_overlay(nullptr);
        filter_index_ = index;
        filter_.text = request_.filters[index].description;
        show_directory(directory_);
    }

    // The field cannot spell every name, so one that was picked from the list is taken from there.
    std::string entered_name() const {
        int row = files_.selected();
        return row >= 0 && from_utf8(entries_[row].name) == name_.text() ? entries_[row].name
                                                                         : to_utf8(name_.text());
    }

    void accept() override {
        if (name_.text().empty()) return;
        fs::path path = absolute_path(entered_name(), directory_);
        std::error_code ignored;
        if (is_folder(path)) {
            name_.set_text(request_.saving ? from_utf8(fs::path(request_.name).filename().string()) : "");
            show_directory(path);
        } else if (!is_folder(path.parent_path())) {
            message_.text = "There is no such folder.";
        } else if (request_.saving) {
            confirm_overwrite(path, [this, path] { finish(path); });
        } else if (fs::exists(path, ignored)) {
            finish(path);
        } else {
            message_.text = "There is no such file.";
        }
    }

    void finish(const fs::path& path) {
        result = path;
        last_directory() = path.parent_path();
        close();
    }

    FileRequest request_;
    std::string directory_;
    std::vector<Entry> entries_;
    int filter_index_ = 0;

    Label location_;
    PushButton up_{"Up", [this] { show_directory(fs::path(directory_).parent_path()); }};
    ListBox files_;
    Label name_label_{"Name:"};
    TextField name_;
    Label filter_label_{"Type:"};
    DropDown filter_{[this] { offer_filters(); }};
    ListBox filter_list_;
    Label message_{"", theme::error_text};
};

FileDialog::FileDialog(FileRequest request) : form_(std::make_unique<Form>(std::move(request))) {}

FileDialog::~FileDialog() = default;

bool FileDialog::finished() const { return !form_->is_open(); }

std::optional<std::string> FileDialog::path() const { return form_->result; }

}  // namespace platform
