#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/hooks.h"
#include "runtime/host_call.h"
#include "runtime/runtime.h"

namespace vorn {

constexpr int max_filename_length = 255;
using HostFilename = HostString<max_filename_length>;

// The host refuses the empty name, so that stands in for one that it cannot be given.
static HostFilename host_filename(Text* filename) {
    if (filename->length > max_filename_length) error("filename too long");
    HostFilename name;
    if (!name.assign(filename)) name.characters[0] = '\0';
    return name;
}

Text* host_reason(int error_number) {
    char words[256];
    return make_text(strerror_r(error_number, words, sizeof words));
}

void transfer_failed(const char* failure, Text* place, int error_number) {
    error(failure, place, ": ", host_reason(error_number));
}

// For messages: the file as the host names it, whatever name it was opened by; but a standard stream by the
// name that the user knows it by, whatever the shell connected it to (start-up fills a closed one, so these
// descriptors are always the standard streams).
static Text* file_of(int handle) {
    constexpr const char* standard_streams[] = {"standard input", "standard output", "standard error"};
    if (handle >= 0 && handle < 3) return make_text(standard_streams[handle]);
    char link[32], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    const ssize_t length = readlink(link, path, sizeof path);
    if (length > 0) return make_text({path, static_cast<std::size_t>(length)});
    std::snprintf(path, sizeof path, "descriptor %d", handle);
    return make_text(path);
}

static int checked_file_transfer(int result, const char* failure, int handle) {
    return checked_transfer(result, failure, [=] { return file_of(handle); });
}

static int open_flags(Text* mode) {
    if (mode->view().starts_with('r')) return O_RDONLY;
    if (mode->view().starts_with('w')) return O_WRONLY | O_CREAT | O_TRUNC;
    if (mode->view().starts_with('a')) return O_WRONLY | O_CREAT | O_APPEND;
    error("Bad mode to fopen ", mode);
}

// statx, unlike stat, does not fail on a time that is beyond 32 bits.
static bool examine_descriptor(int handle, struct statx& status) {
    return handle >= 0 && statx(handle, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &status) == 0;
}

int host_open(Text* filename, Text* mode) {
    const HostFilename name = host_filename(filename);
    const int flags = open_flags(mode) | O_CLOEXEC;
    const int handle = uninterrupted([&] { return open(name.characters, flags, 0666); });

    struct statx status;
    if (examine_descriptor(handle, status) && S_ISDIR(status.stx_mode)) {
        close(handle);
        errno = EISDIR;
        return no_handle;
    }
    return handle;
}

int host_close(int handle) { return close(handle); }

int host_read(int handle, Text* into, int start, int count) {
    char* bytes = checked_slice(into, start, count);
    return checked_file_transfer(uninterrupted([&] { return read(handle, bytes, count); }), "Read failed on ",
                                 handle);
}

int host_read_block(int handle, Text* into, int start, int count) {
    char* bytes = checked_slice(into, start, count);
    const int total = move_all(count, [&](int done) { return read(handle, bytes + done, count - done); });
    return checked_file_transfer(total, "Read failed on ", handle);
}

bool write_bytes(int handle, std::string_view bytes) {
    const int count = static_cast<int>(bytes.size());
    return move_all(count, [&](int done) { return write(handle, bytes.data() + done, count - done); }) ==
           count;
}

void write_failed(int handle, int error_number) {
    transfer_failed("Write failed on ", file_of(handle), error_number);
}

int host_write(int handle, Text* from, int start, int count) {
    return checked_file_transfer(write_bytes(handle, from->view(start, count)) ? count : -1,
                                 "Write failed on ", handle);
}

int host_flush(int) { return 1; }

int host_seek(int handle, int offset, int origin) {
    const int whence = origin == seek_from_current ? SEEK_CUR : origin == seek_from_end ? SEEK_END : SEEK_SET;
    const off_t position = lseek(handle, offset, whence);
    return position > INT_MAX ? -1 : static_cast<int>(position);
}

int host_file_length(int handle) {
    struct statx status;
    if (!examine_descriptor(handle, status) || status.stx_size > INT_MAX) return -1;
    return static_cast<int>(status.stx_size);
}

int read_byte(int handle) {
    unsigned char byte;
    return uninterrupted([&] { return read(handle, &byte, 1); }) == 1 ? byte : -1;
}

char freadc(int handle) {
    const int byte = read_byte(handle);
    return byte < 0 ? '\0' : static_cast<char>(byte);
}

void fwritec(int handle, char character) { write_bytes(handle, {&character, 1}); }

static bool rename_without_replacing(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    const bool is_unsupported_here = errno == EINVAL || errno == ENOSYS;
    return is_unsupported_here && access(to, F_OK) != 0 && std::rename(from, to) == 0;
}

void host_rename(Text* old_name, Text* new_name) {
    const HostFilename from = host_filename(old_name);
    const HostFilename to = host_filename(new_name);
    if (!rename_without_replacing(from.characters, to.characters)) error("rename failed");
}

int file_modified_time(Text* filename) {
    struct statx status;
    if (statx(AT_FDCWD, host_filename(filename).characters, 0, STATX_MTIME, &status) != 0) return 0;
    return static_cast<int>(status.stx_mtime.tv_sec);
}

Text* current_directory() {
    static Text* cached = nullptr;
    if (!cached) {
        char path[PATH_MAX];
        cached = make_text(getcwd(path, sizeof path) ? path : ".", permanent_area);
    }
    return cached;
}

Text* get_init_file() {
    const char* folder = std::getenv("VORN");
    if (!folder) folder = std::getenv("HOME");
    if (!folder) return nullptr;

    HostFilename name;
    const int length = std::snprintf(name.characters, sizeof name.characters, "%s/startup.vorn", folder);
    if (length > max_filename_length) return nullptr;

    Text* filename = make_text(name.characters);
    const int handle = host_open(filename, "r"_text);
    if (handle == no_handle) return nullptr;
    host_close(handle);
    return filename;
}

int HAbsFilename(Text* filename) {
    const std::string_view name = filename->view();
    return name.starts_with('/') || (name.size() >= 2 && name[1] == ':');
}

// Printing, dragging and the key codes are chosen by this answer, and the platform layer provides that set.
int HIsWin32() { return true; }

static void outputone(Any value) { hooks.output_one(value); }

static void write_stdout(std::string_view characters) {
    hooks.flush_console();
    write_bytes(standard_output_handle, characters);
}

void output_newline() { write_stdout("\n"); }
void write_text_stdout(Text* text) { write_stdout(text->view()); }

void declare_files() {
    std::signal(SIGPIPE,
                SIG_IGN);  // a reader that has gone is an error of the write, not the end of the process

    define<outputone>("outputone");
    define<output_newline>("output-newline");
    define<host_open>("host_open");
    define<host_read_block>("host_read_block");
    define<host_read>("host_read");
    define<host_write>("host_write");
    define<host_close>("host_close");
    define<host_seek>("host_seek");
    define<host_rename>("host_rename");
    define<host_file_length>("host_file_length");
    define<file_modified_time>("file-modified-time");
    define<host_flush>("host_flush");
    define<freadc>("freadc");
    define<fwritec>("fwritec");
    define<get_init_file>("get-init-file");
    define<HAbsFilename>("HAbsFilename");
    define<current_directory>("current-directory");
    define<HIsWin32>("HIsWin32");
}

}  // namespace vorn
