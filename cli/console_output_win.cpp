#include "cli/console_output.h"

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

namespace corvane {

namespace {

// Bytes at the end of `text` that begin a UTF-8 character still incomplete.
size_t IncompleteTail(const std::string& text)
{
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

// Writes UTF-8 to a console as UTF-16, a line (or a flush) at a time.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        m_pending += traits_type::to_char_type(c);
        if (c == '\n' && !Flush())
            return traits_type::eof();
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pending.append(text, static_cast<size_t>(count));
        if (m_pending.find('\n') != std::string::npos && !Flush())
            return 0;
        return count;
    }

    int sync() override { return Flush() ? 0 : -1; }

private:
    bool Flush()
    {
        const size_t complete = m_pending.size() - IncompleteTail(m_pending);
        if (complete == 0)
            return true;
        const int size = static_cast<int>(complete);
        const int length = MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), size, nullptr, 0);
        std::wstring wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), size, wide.data(), length);
        m_pending.erase(0, complete);
        DWORD written = 0;
        return WriteConsoleW(m_console, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr) != 0;
    }

    HANDLE m_console;
    std::string m_pending;
};

void WriteWideIfConsole(std::ostream& stream, DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which keep the bytes.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
        return;
    // Never freed: the streams flush once more after main() returns.
    stream.rdbuf(new ConsoleBuffer(handle));
}

}  // namespace

void PrepareConsoleOutput()
{
    WriteWideIfConsole(std::cout, STD_OUTPUT_HANDLE);
    WriteWideIfConsole(std::cerr, STD_ERROR_HANDLE);
}

}  // namespace corvane
