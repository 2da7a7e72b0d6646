#include "platform/print_dialog.h"

#include <unistd.h>

#include <filesystem>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/text_field.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace platform {
namespace {

// The file is named in full, so that the user sees where it goes; the next print proposes the same.
std::string& last_file() {
    static auto& file = *new std::string(absolute_path("~/document.pdf"));
    return file;
}

}  // namespace

class PrintDialog::Form final : public Dialog {
public:
    explicit Form(bool landscape) : Dialog("Print") {
        orientation_.chosen = landscape ? 1 : 0;
        file_.set_text(from_utf8(last_file()));
        destination_.changed = [this] { file_label_.enabled = file_.enabled = prints_to_file(); };
        open("Print", {440, 172},
             {&destination_label_, &destination_, &file_label_, &file_, &orientation_label_, &orientation_,
              &message_},
             file_);
    }

    std::optional<PrintSettings> result;

private:
    bool prints_to_file() const { return destination_.chosen == 0; }

    void lay_out(Rect content, Rect footer) override {
        constexpr int label_width = 84;
        auto take_top_row = [&](Label& label, Widget& field) {
            label.box = Rect::at(content.origin(), {label_width, theme::row_height});
            field.box = {label.box.right, content.top, content.right, label.box.bottom};
            content.top = label.box.bottom + theme::gap;
        };
        take_top_row(destination_label_, destination_);
        take_top_row(file_label_, file_);
        take_top_row(orientation_label_, orientation_);
        message_.box = footer;
    }

    void accept() override {
        if (!prints_to_file()) return finish("");
        std::filesystem::path path =
            absolute_path(to_utf8(file_.text()), std::filesystem::path(last_file()).parent_path());
        std::error_code ignored;
        if (is_directory(path, ignored))
            message_.text = "Please name a file.";
        else if (access(path.parent_path().c_str(), W_OK) != 0)
            message_.text = "That folder cannot be written to.";
        else
            confirm_overwrite(path, [this, path] { finish(path); });
    }

    void finish(std::string file) {
        if (!file.empty()) last_file() = file;
        result = {.file = std::move(file), .landscape = orientation_.chosen == 1};
        close();
    }

    Label destination_label_{"Print to:"};
    OptionRow destination_{{"PDF file", "System printer"}};
    Label file_label_{"File:"};
    TextField file_;
    Label orientation_label_{"Orientation:"};
    OptionRow orientation_{{"Portrait", "Landscape"}};
    Label message_{"", theme::error_text};
};

PrintDialog::PrintDialog(bool landscape) : form_(std::make_unique<Form>(landscape)) {}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::finished() const { return !form_->is_open(); }

std::optional<PrintSettings> PrintDialog::settings() const { return form_->result; }

}  // namespace platform
