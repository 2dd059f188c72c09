/*
 * Lists, reads or changes single values of a save from the command line. All checks on the words
 * come first: the subcommand, the word count, the number and the kind of the key. Only then is the
 * store opened, so a usage mistake returns 2 without touching the save. A runtime error from the
 * store, or writes still pending after the commit, give 1.
 */
#include "app/ProgressCommand.h"

#include "engine/core/Printable.h"
#include "engine/store/SqliteStore.h"
#include "game/progress/KeyKinds.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr const char* kUsage = "usage: mirefen progress list | get KEY | set KEY INT | set-text KEY TEXT";

// A whole signed 32-bit decimal and nothing else: no spaces, no plus sign.
bool ParseInt32(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    // An empty text is an error to from_chars, "12a" stops before the end, and 2147483648 is out
    // of range, so all three are refused.
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// The number of words each subcommand takes, itself included; 0 for unknown.
std::size_t WordsOf(const std::string& subcommand) {
    if (subcommand == "list") return 1;
    if (subcommand == "get") return 2;
    if (subcommand == "set" || subcommand == "set-text") return 3;
    return 0;
}

void List(const eng::Store& store, std::ostream& out) {
    for (const eng::Store::Entry& entry : store.All()) {
        out << eng::Printable(entry.key) << '\t';
        if (entry.isText)
            out << "text\t" << eng::Printable(entry.textValue) << '\n';
        else
            out << "int\t" << entry.intValue << '\n';
    }
}

// Prints the value alone, raw; an absent key reads as the integer 0.
void Get(const eng::Store& store, const std::string& key, std::ostream& out) {
    // The entries are searched first because the kind of the stored value decides how it is
    // printed, and GetInt alone would not tell a text from a number.
    const std::vector<eng::Store::Entry> all = store.All();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.key == key; });
    if (found != all.end() && found->isText)
        out << found->textValue << '\n';
    else
        out << store.GetInt(key) << '\n';
}

}  // namespace

int RunProgressCommand(const std::vector<std::string>& args, const std::string& savePath, std::ostream& out,
                       std::ostream& err) {
    // Returns the exit code as well as printing, so that each check can report and leave in one
    // statement.
    const auto usage = [&err](const std::string& problem) {
        err << "mirefen progress: " << problem << '\n' << kUsage << '\n';
        return 2;
    };
    if (args.empty()) return usage("a subcommand is missing");
    const std::string& subcommand = args[0];
    const std::size_t words = WordsOf(subcommand);
    if (words == 0) return usage("unknown subcommand " + eng::Quoted(subcommand));
    // This must come before any use of args[1] or args[2], since the word count is what guarantees
    // that they exist.
    if (args.size() != words) return usage("wrong number of words after \"" + subcommand + "\"");
    int32_t value = 0;
    if (subcommand == "set" && !ParseInt32(args[2], value))
        return usage(eng::Quoted(args[2]) + " is not a whole number from -2147483648 to 2147483647");
    const bool writing = subcommand == "set" || subcommand == "set-text";
    if (writing) {
        // Each key of the game has one kind; a cell of the other would not read as written.
        const std::optional<eng::ValueKind> kind = game::KindOfKey(args[1]);
        // A key for which KindOfKey gives no kind matches neither test, so both `set` and
        // `set-text` accept it.
        if (kind == eng::ValueKind::kText && subcommand == "set")
            return usage(eng::Quoted(args[1]) + " holds a text; use set-text");
        if (kind == eng::ValueKind::kInt && subcommand == "set-text")
            return usage(eng::Quoted(args[1]) + " holds a whole number; use set");
    }

    try {
        // Edit access is asked for only by the two writing subcommands; `list` and `get` open the
        // save for reading.
        const eng::StoreSetup setup{writing ? eng::StoreAccess::kEdit : eng::StoreAccess::kRead, game::KindOfKey};
        const auto store =
            eng::SqliteStore::Open(savePath, [&err](const std::string& message) { err << message << '\n'; }, setup);
        if (subcommand == "list") List(*store, out);
        if (subcommand == "get") Get(*store, args[1], out);
        if (subcommand == "set") store->SetInt(args[1], value);
        if (subcommand == "set-text") store->SetText(args[1], args[2]);
        store->Commit();
        // The commit's outcome is read from what is left over: writes still pending mean the
        // change was not stored, and the exit code says so.
        return store->HasPendingWrites() ? 1 : 0;
    } catch (const std::runtime_error& error) {
        err << "mirefen progress: " << error.what() << '\n';
        return 1;
    }
}
