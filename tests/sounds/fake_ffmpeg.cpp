// A stand-in for ffmpeg in the tests and the benchmark of the audio
// converter. It is built as a program named ffmpeg in a folder of its own,
// which the tests hand to the converter as the folder to look in. What it
// does is chosen through its environment:
//
//   FAKE_FFMPEG_STDERR    text written to the error output; unset: one banner
//                         line; empty: nothing at all
//   FAKE_FFMPEG_EXIT      exit code (default 0)
//   FAKE_FFMPEG_BYTES     number of bytes written to the output file (the
//                         last argument; default 0); "none": the file is not
//                         touched. Byte i is (i * 31 + 7) mod 256. An output
//                         "pipe:N" is the descriptor N it was handed (each
//                         write of the output starts it anew, from its start).
//   FAKE_FFMPEG_SIZE      the output file is made this long without writing
//                         data (a sparse file), instead of FAKE_FFMPEG_BYTES
//   FAKE_FFMPEG_SLEEP_MS  waits this long before it ends
//   FAKE_FFMPEG_GATE      after its output, waits until this file exists
//   FAKE_FFMPEG_GATE_FIRST  the same before its output
//   FAKE_FFMPEG_DRIP      "N:MS": before its output, works slowly N times:
//                         waits MS milliseconds, then shows progress by
//                         adding 4 bytes to the output file or, with
//                         FAKE_FFMPEG_DRIP_TO "stderr", a progress line to
//                         the error output
//   FAKE_FFMPEG_STDIN     "1": reads its standard input to the end first
//   FAKE_FFMPEG_ARGS      file that receives the arguments, each followed by
//                         a zero byte
//   FAKE_FFMPEG_CRASH     "1": ends by abort()
//   FAKE_FFMPEG_MARK      file that exists while the fake runs
//   FAKE_FFMPEG_PID       file that receives the fake's process id (written
//                         under another name first, then renamed)
//
// A file named like the input (the argument after "-i") followed by ".fake"
// overrides these for that input alone: one NAME=VALUE a line, "\n" in a
// value standing for a line break. Input and output may be named through
// the file protocol ("file:" and the path), as ffmpeg reads them.
//
// Plain C++ and POSIX calls only, so that it starts as fast as a program can.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The overrides of the input's ".fake" file.
struct Override {
    std::string name;
    std::string value;
};
std::vector<Override> overrides;

// The path of a file argument, without a "file:" protocol prefix.
const char* localPath(const char* argument)
{
    return std::strncmp(argument, "file:", 5) == 0 ? argument + 5 : argument;
}

void readOverrides(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-i") != 0)
            continue;
        const std::string path = std::string(localPath(argv[i + 1])) + ".fake";
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f)
            return;
        char line[4096];
        while (std::fgets(line, sizeof line, f)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            const size_t eq = text.find('=');
            if (eq == std::string::npos)
                continue;
            Override o{text.substr(0, eq), std::string()};
            const std::string raw = text.substr(eq + 1);
            for (size_t k = 0; k < raw.size(); ++k) {
                if (raw[k] == '\\' && k + 1 < raw.size() && raw[k + 1] == 'n') {
                    o.value += '\n';
                    ++k;
                } else {
                    o.value += raw[k];
                }
            }
            overrides.push_back(o);
        }
        std::fclose(f);
        return;
    }
}

const char* env(const char* name)
{
    for (const Override& o : overrides) {
        if (o.name == name)
            return o.value.c_str();
    }
    return std::getenv(name);
}

long long envNumber(const char* name, long long fallback)
{
    const char* v = env(name);
    return (v && *v) ? std::strtoll(v, nullptr, 10) : fallback;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The output's descriptor: the one handed over for "pipe:N" (emptied, to
// be written from its start), else the file opened and emptied.
int openOutput(const char* output)
{
    if (std::strncmp(output, "pipe:", 5) == 0) {
        const int fd = int(std::strtol(output + 5, nullptr, 10));
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            return -1;
        return ::dup(fd);  // closed after the write, as a file opened by name is
    }
    return ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

// Waits until the file `gate` exists.
void waitFor(const char* gate)
{
    while (::access(gate, F_OK) != 0) {
        timespec t{0, 5 * 1000000L};
        while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    readOverrides(argc, argv);
    const char* mark = env("FAKE_FFMPEG_MARK");
    if (mark && *mark) {
        const int fd = ::open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    if (const char* pidFile = env("FAKE_FFMPEG_PID"); pidFile && *pidFile) {
        const std::string part = std::string(pidFile) + ".part";
        const std::string number = std::to_string(long(::getpid())) + "\n";
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            const bool written = writeAll(fd, number.data(), number.size());
            ::close(fd);
            if (written)
                ::rename(part.c_str(), pidFile);
        }
    }
    if (const char* argsFile = env("FAKE_FFMPEG_ARGS")) {
        const int fd = ::open(argsFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            for (int i = 1; i < argc; ++i)
                writeAll(fd, argv[i], std::strlen(argv[i]) + 1);
            ::close(fd);
        }
    }

    if (const char* in = env("FAKE_FFMPEG_STDIN"); in && std::strcmp(in, "1") == 0) {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
    }

    const char* output = argc > 1 ? localPath(argv[argc - 1]) : nullptr;
    if (const char* drip = env("FAKE_FFMPEG_DRIP"); drip && *drip) {
        char* rest = nullptr;
        const long count = std::strtol(drip, &rest, 10);
        const long ms = (rest && *rest == ':') ? std::strtol(rest + 1, nullptr, 10) : 0;
        const char* to = env("FAKE_FFMPEG_DRIP_TO");
        const bool toStderr = to && std::strcmp(to, "stderr") == 0;
        const int fd = (!toStderr && output) ? openOutput(output) : 2;
        if (fd < 0)
            return 99;
        for (long i = 0; i < count; ++i) {
            timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000L};
            while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
            }
            const char* line = toStderr ? "size=       1kB time=00:00:00.10\r" : "work";
            if (!writeAll(fd, line, std::strlen(line)))
                return 99;
        }
        if (fd != 2)
            ::close(fd);
    }

    if (const char* gate = env("FAKE_FFMPEG_GATE_FIRST"); gate && *gate)
        waitFor(gate);

    const char* text = env("FAKE_FFMPEG_STDERR");
    if (!text)
        text = "ffmpeg version fake Copyright (c) the tests\n";
    writeAll(2, text, std::strlen(text));

    const char* bytes = env("FAKE_FFMPEG_BYTES");
    const long long sparse = envNumber("FAKE_FFMPEG_SIZE", -1);
    if (output && sparse >= 0) {
        const int fd = openOutput(output);
        if (fd < 0 || ::ftruncate(fd, off_t(sparse)) != 0)
            return 99;
        ::close(fd);
    } else if (output && !(bytes && std::strcmp(bytes, "none") == 0)) {
        const long long count = envNumber("FAKE_FFMPEG_BYTES", 0);
        const int fd = openOutput(output);
        if (fd < 0)
            return 99;
        char block[65536];
        long long written = 0;
        while (written < count) {
            const long long room = static_cast<long long>(sizeof block);
            const long long n = count - written < room ? count - written : room;
            for (long long i = 0; i < n; ++i)
                block[i] = char(((written + i) * 31 + 7) & 0xFF);
            if (!writeAll(fd, block, size_t(n)))
                return 99;
            written += n;
        }
        ::close(fd);
    }

    if (const char* gate = env("FAKE_FFMPEG_GATE"); gate && *gate)
        waitFor(gate);

    if (const long long ms = envNumber("FAKE_FFMPEG_SLEEP_MS", 0); ms > 0) {
        timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000L};
        while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }

    if (mark && *mark)
        ::unlink(mark);
    if (const char* crash = env("FAKE_FFMPEG_CRASH"); crash && std::strcmp(crash, "1") == 0)
        std::abort();
    return int(envNumber("FAKE_FFMPEG_EXIT", 0));
}
