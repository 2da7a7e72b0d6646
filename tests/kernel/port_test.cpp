#include <gtest/gtest.h>
#include <unistd.h>

#include "kernel/network_port.h"
#include "kernel/shell_command.h"
#include "kernel/threads.h"
#include "runtime/files.h"
#include "runtime/sockets.h"
#include "tests/support/collected_test.h"
#include "tests/support/errors.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/streams.h"

namespace vorn {
namespace {

using FilePorts = CollectedTest;
using ConsolePorts = CollectedTest;
using NetworkPorts = CollectedTest;
using ShellCommands = CollectedTest;

TEST_F(FilePorts, KeepTheOrderOfBufferedAndDirectWrites) {
    const ScratchFolder folder;
    auto* out = make<FileOutputPort>(folder.filename("data"), "bufsize"_key = 4);
    write_characters(out, "abcde");
    EXPECT_EQ(folder.read("data"), "abcd");
    out->WriteSlice("-fg-"_text, 1, 2);
    out->WriteCh('h');
    EXPECT_EQ(out->Seek(0, "start"_sym), 0);
    out->WriteCh('A');
    EXPECT_EQ(out->Close(), 0);

    auto* more = make<FileAppendPort>(folder.filename("data"));
    more->WriteText(make_text(every_byte()));
    more->Close();
    auto* in = make<FileInputPort>(folder.filename("data"));
    EXPECT_EQ(in->ContentLength(), 264);
    EXPECT_EQ(remaining_bytes(in), "Abcdefgh" + every_byte());
    in->Close();
}

TEST_F(FilePorts, ReadAndSeekFromTheNextUnreadCharacter) {
    const ScratchFolder folder;
    auto* in = make<FileInputPort>(folder.write("data", "abcdefgh"), "bufsize"_key = 3);
    Text* text = new_array<char>(10);
    EXPECT_EQ(in->ReadCh(), 'a');
    EXPECT_EQ(error_of([&] { in->Seek(0, "end"_sym); }), "Error: Invalid argument to seek end");
    EXPECT_EQ(in->Seek(-5, "current"_sym), -1);
    EXPECT_EQ(in->Seek(1, "current"_sym), 2);
    EXPECT_EQ(in->ReadCh(), 'c');
    for (int count : {-1, 11})
        EXPECT_EQ(error_of([&] { in->ReadText(text, count); }),
                  "Error: Bad parameters to InputPort.ReadText");
    EXPECT_EQ(text->view(0, in->ReadText(text, 10)), "defgh");
    EXPECT_EQ(in->ReadCh(), end_of_input);

    in->Seek(6, "start"_sym);
    EXPECT_EQ(build_text([&](StringBuffer* copy) { EXPECT_EQ(in->CopyOut(copy->output, 9), 2); })->view(),
              "gh");
    in->Close();
    EXPECT_EQ(error_of([] { make<FileInputPort>("/"_text); }), "Error: Open failed on /: Is a directory");
}

TEST_F(FilePorts, AClosedPortLeavesTheDescriptorsNextOwnerAlone) {
    const ScratchFolder folder;
    auto* closed = make<FileOutputPort>(folder.filename("first"));
    const int handle = closed->handle;
    closed->Close();
    auto* open = make<FileOutputPort>(folder.filename("second"));
    ASSERT_EQ(open->handle, handle);

    EXPECT_EQ(closed->Close(), -1);
    EXPECT_EQ(error_of([&] { closed->WriteText("stray"_text); }),
              "Runtime Error: Write failed on descriptor -1: Bad file descriptor");
    open->WriteText("mine"_text);
    EXPECT_EQ(open->Close(), 0);
    EXPECT_EQ(folder.read("second"), "mine");
}

TEST_F(ConsolePorts, FlushAtLineEndsAndSurviveClosing) {
    const ScratchFolder folder;
    auto* console = make<StandardOutputPort>(host_open(folder.filename("log"), "w"_text));
    write_characters(console, "one\ntw");
    EXPECT_EQ(folder.read("log"), "one\n");
    EXPECT_EQ(console->Close(), 1);
    write_characters(console, "o\n");
    EXPECT_EQ(folder.read("log"), "one\ntwo\n");
    host_close(console->handle);
}

TEST_F(ConsolePorts, PrimitiveInputTellsAZeroFromTheEnd) {
    const ScratchFolder folder;
    auto* in = make<PrimitiveInputPort>(host_open(folder.write("data", every_byte()), "r"_text));
    EXPECT_EQ(remaining_bytes(in), every_byte());
    EXPECT_EQ(in->ReadText(new_array<char>(4), 4), 0);
    EXPECT_TRUE(error_of([&] { in->Seek(0, "start"_sym); }).starts_with("Error: Can't seek "));
    host_close(in->handle);
}

TEST_F(ConsolePorts, LongLinesAreCut) {
    Text* shown = build_text([](StringBuffer* buffer) {
        make<TruncatedOutputPort>(buffer->output, 8)->WriteText("abc\nabcdef\nxyzzy"_text);
    });
    EXPECT_EQ(shown->view(), "abc\nabc ...\nxyz ...");
}

TEST_F(NetworkPorts, TwoThreadsEcho) {
    const int service = host_server_get_service(0);
    new_thread(make<RunnableThunk>(closure([=]() -> Any {
        NetworkPort* peer = server_wait_for_connection(service, "timeout"_key = 60'000);
        peer->CopyOut(peer->out, 1024);
        return peer->out->Close();
    })));

    NetworkPort* port = connect_to_host("127.0.0.1"_text, port_number_of(service), "timeout"_key = 60'000);
    const std::string half = every_byte() + every_byte();
    write_characters(port->out, half);
    port->out->WriteText(make_text(half));

    Text* echo = new_array<char>(2000);
    EXPECT_EQ(port->PeekCh(), 0);
    EXPECT_EQ(echo->view(0, port->ReadText(echo, 2000)), half + half);
    EXPECT_EQ(port->out->Seek(0, "start"_sym), -1);
    EXPECT_EQ(error_of([&] { port->get_peer_name(); }), "Error: Can't get peer of non-server port");
    EXPECT_EQ(port->Close(), 0);
    EXPECT_EQ(port->Close(), -1);

    const int number = port_number_of(service);
    host_close_socket(service);
    EXPECT_EQ(error_of([&] { connect_to_host("127.0.0.1"_text, number, "timeout"_key = 50); }),
              "Error: Network connect failed on 127.0.0.1: Connection refused");
}

TEST_F(ShellCommands, GiveTheirOutputAndStatus) {
    const ScratchFolder folder;
    folder.write("data", every_byte());
    const struct {
        std::string command, output;
        int status;
    } cases[] = {
        {"cat " + folder.path("data") + "; exit 3", every_byte(), 3},
        {"{ yes | head -1; } 2>&1", "y\n", 0},
        {"kill -9 $$", "", 137},
        {std::string("echo cut\0 short", 15), "", 1},
        {"true" + std::string(1020, ' '), "", 0},
    };
    for (const auto& expected : cases) {
        Text* written = build_text([&](StringBuffer* buffer) {
            EXPECT_EQ(HSystemPopen(make_text(expected.command), buffer->output), expected.status);
        });
        EXPECT_EQ(written->view(), expected.output);
    }
    EXPECT_EQ(HSystemPopen("exit 7"_text, nullptr), 7);
    EXPECT_EQ(error_of([] { HSystemPopen(make_text(std::string(1025, ' ')), nullptr); }),
              "Runtime Error: command too long");
}

}  // namespace
}  // namespace vorn
