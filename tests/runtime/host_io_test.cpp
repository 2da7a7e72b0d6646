#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "runtime/files.h"
#include "runtime/sockets.h"
#include "tests/support/errors.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/streams.h"

namespace vorn {
namespace {

TEST(HostFiles, KeepEveryByteThroughWriteAppendSeekAndRead) {
    const ScratchFolder folder;
    Text* bytes = make_text(every_byte());
    const int writer = host_open(folder.filename("data"), "w"_text);
    EXPECT_EQ(host_write(writer, bytes, 0, 200), 200);
    EXPECT_TRUE(fcntl(writer, F_GETFD) & FD_CLOEXEC);
    host_close(writer);
    const int appender = host_open(folder.filename("data"), "a"_text);
    host_write(appender, bytes, 200, 56);
    host_close(appender);

    const int reader = host_open(folder.filename("data"), "rw"_text);
    Text* copy = new_array<char>(300);
    EXPECT_EQ(host_file_length(reader), 256);
    EXPECT_EQ(host_read_block(reader, copy, 10, 290), 256);
    EXPECT_EQ(copy->view(10, 256), every_byte());
    EXPECT_EQ(host_seek(reader, -1, seek_from_end), 255);
    EXPECT_EQ(freadc(reader), '\xff');
    EXPECT_EQ(freadc(reader), '\0');
    EXPECT_EQ(error_of([&] { host_write(reader, bytes, 0, 1); }),
              "Runtime Error: Write failed on " + std::string(folder.filename("data")->view()) +
                  ": Bad file descriptor");
    host_close(reader);
}

TEST(HostFiles, BlockTransfersGoOnAfterShortOnes) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string sent;
    while (sent.size() < 300'000) sent += every_byte() + "!";
    std::thread writer([&] { write_bytes(ends[1], sent), close(ends[1]); });
    Text* received = new_array<char>(400'000);
    const int count = host_read_block(ends[0], received, 0, received->length);
    writer.join();
    EXPECT_TRUE(received->view(0, count) == sent);
    close(ends[0]);
}

TEST(HostFiles, RefuseBadNamesModesAndSlices) {
    const ScratchFolder folder;
    Text* kept = folder.write("kept", "old");
    EXPECT_EQ(host_open(folder.filename("missing"), "r"_text), no_handle);
    EXPECT_EQ(host_open(folder.filename("."), "r"_text), no_handle);
    EXPECT_EQ(host_open(folder.filename(std::string("kept\0.txt", 9)), "w"_text), no_handle);
    EXPECT_EQ(file_modified_time(folder.filename("missing")), 0);
    EXPECT_EQ(error_of([&] { host_open(kept, "x"_text); }), "Runtime Error: Bad mode to fopen x");
    EXPECT_EQ(error_of([] { host_open(make_text(std::string(255, 'n')), "r"_text); }), "no error");
    EXPECT_EQ(error_of([] { host_open(make_text(std::string(256, 'n')), "r"_text); }),
              "Runtime Error: filename too long");

    Text* other = folder.write("other", "new");
    EXPECT_EQ(error_of([&] { host_rename(other, kept); }), "Runtime Error: rename failed");
    host_rename(other, folder.filename("moved"));
    EXPECT_EQ(folder.read("kept") + folder.read("moved"), "oldnew");

    const auto send = [](int socket, Text* from, int start, int count) {
        return host_send(socket, from, start, count);
    };
    for (auto* transfer : {host_read, host_read_block, host_write, +send})
        for (auto slice : {std::pair{-1, 1}, {0, -1}, {2, 2}, {1, 0x7FFFFFFF}})
            EXPECT_TRUE(error_of([&] {
                            transfer(no_handle, make_text("abc"), slice.first, slice.second);
                        }).starts_with("Runtime Error: Array index out of bounds"));
}

TEST(HostFiles, FindTheStartUpFileOnlyWhereItExists) {
    const ScratchFolder folder;
    setenv("VORN", folder.path("settings").c_str(), true);
    EXPECT_EQ(get_init_file(), nullptr);
    Text* expected = folder.write("settings/startup.vorn", "");
    EXPECT_EQ(get_init_file()->view(), expected->view());
    unsetenv("VORN");
}

TEST(HostSockets, KeepEveryByteAndLimitEveryWait) {
    const int service = host_server_get_service(0);
    Text* reason = nullptr;
    EXPECT_EQ(connect_socket("127.0.0.1"_text, port_number_of(service), 0, reason), no_handle)
        << "not listening yet";
    EXPECT_EQ(reason->view(), "Connection refused");
    listen(service, 1);
    EXPECT_EQ(host_get_socket(make_text({"127.0.0.1\0x", 11}), port_number_of(service), 0), no_handle);
    const int client = host_get_socket("localhost"_text, port_number_of(service), 0);
    const int server = host_server_wait_for_connection(service, 1);
    Text* client_name = host_peer_name(server);  // as a port keeps it, for the peer may reset the connection

    Text* received = new_array<char>(300);
    host_send(client, make_text(every_byte()), 0, 256);
    EXPECT_EQ(host_recv_block(server, received, 0, 256, 10'000), 256);
    EXPECT_EQ(received->view(0, 256), every_byte());

    host_send(client, "half"_text, 0, 4);
    const std::string timed_out = error_of([&] { host_recv_block(server, received, 0, 8, 30); });
    EXPECT_TRUE(timed_out.starts_with("Runtime Error: Network Timeout from 127.0.0.1:")) << timed_out;

    host_close_socket(client);
    EXPECT_EQ(host_recv(server, received, 0, 8, 10'000), 0);
    const std::string refused = error_of([&] {
        for (;;) host_send(server, received, 0, 300, client_name);
    });
    EXPECT_TRUE(refused.starts_with("Runtime Error: Network send failed to 127.0.0.1:")) << refused;
    EXPECT_TRUE(refused.ends_with(": Broken pipe") || refused.ends_with(": Connection reset by peer"))
        << refused;
    host_close_socket(server);
    host_close_socket(service);
}

}  // namespace
}  // namespace vorn
