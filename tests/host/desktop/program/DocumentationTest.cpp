// The README and the man page say what the program does as its --help does: every
// option, key and script command they list is the program's, and none is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so a wrong path shows up as a failed
// search in the test that asked for it.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the built program through the shell and keeps only what it writes to standard output. The
// text is empty when the pipe cannot be opened, so callers must check that something came back.
std::string helpText() {
    std::string text;
    FILE* help = ::popen((std::string(GLISSANDO_PROGRAM) + " --help").c_str(), "r");
    if (!help) return text;
    char buffer[4096];
    // The buffer has no terminating null, so exactly the `got` bytes just read are appended; a
    // read of 0 ends the loop.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, help)) > 0;) text.append(buffer, got);
    ::pclose(help);
    return text;
}

// The man page as text to search: roff's escaped hyphens read as hyphens.
std::string manPage() {
    std::string text = readAll(std::string(GLISSANDO_BUILD_DIR) + "/host/desktop/glissando.1");
    // The pattern is a backslash followed by a hyphen, so `\-\-help` in the page becomes `--help`.
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// From `.SH TITLE` to the next section.
std::string section(const std::string& man, const std::string& title) {
    // The title must fill the rest of its heading line, so a longer title that starts the same
    // does not match.
    const size_t start = man.find("\n.SH " + title + "\n");
    if (start == std::string::npos) return "";
    // The search starts one past `start` so it does not find this same heading again. For the last
    // section it finds nothing, and the oversized count makes substr run to the end of the page.
    return man.substr(start, man.find("\n.SH ", start + 1) - start);
}

// The backticked texts in the first cell of each row of the README's table under `header`.
std::vector<std::string> firstCells(const std::string& readme, const std::string& header) {
    std::vector<std::string> cells;
    // A header the README lacks makes substr throw std::out_of_range, which fails the test instead
    // of yielding an empty list that would pass.
    std::istringstream lines(readme.substr(readme.find(header)));
    std::string line;
    // Drops the header row; the table then ends at the first line that does not start with a pipe.
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("|", 0) == 0) {
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        const std::regex quoted("`([^`]+)`");
        // One cell can name several things: "`a`, `b`" gives a and b, both without their
        // backticks.
        for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) cells.push_back((*it)[1]);
        // A cell without backticks gives its first word: " Space " gives "Space", and " Up, Down "
        // gives "Up". The dashed row under the header is no entry.
        if (cell.find('`') == std::string::npos && cell.find("---") == std::string::npos)
            cells.push_back(cell.substr(1, cell.find_first_of(", |", 1) - 1));
    }
    return cells;
}

TEST(Documentation, TheReadmeShowsTheHelpTextAsTheProgramPrintsIt) {
    const std::string help = helpText();
    // Checked first because an empty help text would be found in any README and the comparison
    // below would pass.
    ASSERT_NE(help.find("usage: glissando"), std::string::npos) << help;
    std::string indented;
    std::istringstream lines(help);
    // Markdown shows lines indented by four spaces as code. Empty lines stay empty, so the README
    // needs no trailing spaces to match.
    for (std::string line; std::getline(lines, line);) indented += (line.empty() ? "" : "    ") + line + "\n";
    EXPECT_NE(readAll(std::string(GLISSANDO_SOURCE_DIR) + "/README.md").find(indented), std::string::npos)
        << "the README's copy of --help differs from:\n"
        << indented;
}

TEST(Documentation, TheManPageDescribesEveryOptionKeyCommandFileAndVariable) {
    const std::string man = manPage();
    for (const char* title : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "SCRIPT COMMANDS", "FILES",
                              "ENVIRONMENT", "EXIT STATUS"})
        EXPECT_FALSE(section(man, title).empty()) << title;

    const std::string options = section(man, "OPTIONS");
    std::istringstream help(helpText());
    size_t listed = 0;
    for (std::string line; std::getline(help, line);) {
        // Only lines that start with two spaces and two dashes introduce an option; usage and
        // continuation lines are passed over.
        if (line.rfind("  --", 0) != 0) continue;
        // Cuts the name at the first space or comma: "  --name VALUE" gives "--name".
        const std::string option = line.substr(2, line.find_first_of(" ,", 2) - 2);
        // The option must open a .B, .BI or .BR line and be followed by a space or line end, so
        // "--log" is not satisfied by "--log-file".
        EXPECT_TRUE(std::regex_search(options, std::regex("\n\\.B[IR]? " + option + "[ \n]")))
            << option << " is not among the man page's options";
        ++listed;
    }
    // Without this, a changed help layout that matches no line would leave the loop with nothing
    // to check, and the test would pass.
    EXPECT_GT(listed, 10u) << "--help lists its options";

    const std::string readme = readAll(std::string(GLISSANDO_SOURCE_DIR) + "/README.md");
    const std::string keys = section(man, "KEYS");
    for (const std::string& key : firstCells(readme, "| key | does |"))
        EXPECT_NE(keys.find(key), std::string::npos) << key << " is not among the man page's keys";
    for (const std::string& key : firstCells(readme, "| keys | play |"))
        EXPECT_NE(keys.find(key), std::string::npos) << key << " is not among the man page's keys";
    const std::string commands = section(man, "SCRIPT COMMANDS");
    for (const std::string& command : firstCells(readme, "| command | does |")) {
        // Only the verb is compared: "wait 0.05" is looked up as "wait".
        const std::string verb = command.substr(0, command.find(' '));
        // The characters required on both sides keep a verb from matching inside a longer word.
        EXPECT_TRUE(std::regex_search(commands, std::regex("[ \"]" + verb + "[ \"\n]")))
            << verb << " is not among the man page's script commands";
    }

    const std::string files = section(man, "FILES");
    // These names and the variables below are written out by hand, so a new file or variable is
    // checked only once it is added here.
    for (const char* file : {"preferences.xml", "settings.xml", "window-size.txt", "recordings/"})
        EXPECT_NE(files.find(file), std::string::npos) << file;
    const std::string environment = section(man, "ENVIRONMENT");
    for (const char* variable :
         {"GLISSANDO_LOG", "JAVA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_MUSIC_DIR"})
        EXPECT_NE(environment.find(variable), std::string::npos) << variable;
}

}  // namespace
