// The dialog that asks where to print and which way up. It is pumped like the file dialog (file_dialog.h).
#pragma once

#include <memory>
#include <optional>

#include "platform/print_job.h"

namespace platform {

class PrintDialog {
public:
    explicit PrintDialog(bool landscape = false);  // the orientation that it proposes
    ~PrintDialog();

    bool finished() const;
    std::optional<PrintSettings> settings() const;  // nothing when cancelled

private:
    class Form;
    std::unique_ptr<Form> form_;
};

}  // namespace platform
