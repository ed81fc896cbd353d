// Reads a scenario file of the stand-in server into a checked Scenario; the language is
// described in ScenarioParser.h.
#include "ScenarioParser.h"

#include <map>
#include <new>
#include <set>

#include "EventArgumentCheck.h"
#include "HostCallNames.h"
#include "NearestWord.h"
#include "ScenarioLexer.h"
#include "ScenarioLimits.h"
#include "ScenarioLineReader.h"

namespace scenario {
namespace {

// Turns a scenario file into a list of checked lines, or into one message naming the file and line
// of the first problem. ParseScenario reads and tokenizes a line, then hands the tokens to a
// LineParser made for that line alone, which finds the first word in a table and calls the method
// beside it. What must last from line to line, the declared names and the loaded add-in kinds,
// lives in Declarations, so a declaration has to stand above its use. The methods share one index
// into the tokens, and problems travel as ScenarioError up to ParseScenario.
enum class NameKind { Database, Note, IdTable, TimeText };

// The wording for messages, not the language's keyword: an ID table is declared with idtable.
const char *KindName(NameKind kind) {
    switch (kind) {
        case NameKind::Database:
            return "database";
        case NameKind::Note:
            return "note";
        case NameKind::IdTable:
            return "ID table";
        case NameKind::TimeText:
            return "time text";
    }
    return "?";
}

std::string WithArticle(NameKind kind) {
    return std::string(kind == NameKind::IdTable ? "an " : "a ") + KindName(kind);
}

// One record serves all four kinds of name, and fields that belong to another kind stay empty or
// zero. noteHook takes a note's database and ID from here, and timeArgument a time text's two
// words.
struct Declared {
    NameKind kind;
    HandleRef noteDb;             // notes: the note's database
    NOTEID noteId = 0;            // notes: the note's ID
    DWORD timeWords[2] = {0, 0};  // time texts
};

// What earlier lines declared; names are checked against it as the file is read.
struct Declarations {
    // One map for all kinds, so a note and a database cannot share a name.
    std::map<std::string, Declared> names;
    // A set is enough, since the check asks only whether a kind was loaded on an earlier line, not
    // how often or from which library.
    std::set<AddinKind> loadedKinds;
};

// ASCII letters only, whatever the locale. A digit cannot start a name, which lets handle tell a
// raw number from a name by its first character.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// The reader of one line's tokens; every method throws ScenarioError on a problem.
class LineParser {
public:
    // Takes over the tokens but shares the declarations: they must outlive this parser, and the
    // operations both check and extend them.
    LineParser(std::vector<Token> tokens, Declarations &declared)
        : tokens_(std::move(tokens)), declared_(declared) {}

    Operation parse() {
        std::string op = word("an operation");
        const OperationKeyword *found = FindOperation(op);
        if (found == nullptr) throw ScenarioError(Unknown("operation", op, OperationKeywords()));
        Operation result = (this->*found->parse)();
        // The methods stop once they have what they need, so surplus tokens are caught here for
        // all of them. The line may already have declared its name by then, but the error ends the
        // whole parse.
        if (pos_ < tokens_.size()) throw ScenarioError("unexpected '" + tokens_[pos_].value + "'");
        return result;
    }

    // Public so that the free function of the same name can reach the private table.
    static std::vector<std::string> OperationKeywords();

private:
    using Parse = Operation (LineParser::*)();
    using ParseArgument = EventArgument (LineParser::*)();

    // The operations by their first word, as the add-ins bind event ids to extractors.
    struct OperationKeyword {
        const char *keyword;
        Parse parse;
    };
    static const OperationKeyword kOperations[];

    // The event arguments by their keyword.
    struct EventArgumentKeyword {
        const char *keyword;
        ParseArgument parse;
    };
    static const EventArgumentKeyword kEventArguments[];

    // Defined after the tables, which are complete only there.
    static const OperationKeyword *FindOperation(const std::string &keyword);
    static const EventArgumentKeyword *FindEventArgument(const std::string &keyword);
    static std::vector<std::string> EventArgumentKeywords();

    // "unknown operation 'evnt' (did you mean 'event'?)"
    static std::string Unknown(const std::string &what, const std::string &word,
                               const std::vector<std::string> &known) {
        std::string problem = "unknown " + what + " '" + word + "'";
        // Comes back empty when no known word is close, and the hint is then left out. For 'evnt'
        // the word 'event' is one edit away, and 1 * 3 is at most 5, so it is suggested.
        const std::string nearest = NearestWord(word, known);
        if (!nearest.empty()) problem += " (did you mean '" + nearest + "'?)";
        return problem;
    }

    // ---- token readers -------------------------------------------------------------

    bool atEnd() const { return pos_ >= tokens_.size(); }

    // `what` names the expected thing and is used only if the line ends too soon. The reference
    // stays valid because tokens_ is not changed after construction.
    const Token &next(const std::string &what) {
        if (atEnd()) throw ScenarioError("missing " + what);
        return tokens_[pos_++];
    }

    // A quoted text is refused even when its content would fit, so quoting a keyword turns it into
    // plain data.
    std::string word(const std::string &what) {
        const Token &token = next(what);
        if (token.kind != Token::Kind::Word)
            throw ScenarioError("expected " + what + ", found a quoted text");
        return token.value;
    }

    // Demands the word and throws without it, where takeKeyword only tries.
    void keyword(const char *expected) {
        std::string w = word(std::string("'") + expected + "'");
        if (w != expected)
            throw ScenarioError("expected '" + std::string(expected) + "', found '" + w + "'");
    }

    // Consumes the token only on a match. Otherwise it stays for the next reader, which is how
    // optional parts and alternatives are read.
    bool takeKeyword(const char *candidate) {
        if (atEnd() || tokens_[pos_].kind != Token::Kind::Word || tokens_[pos_].value != candidate)
            return false;
        ++pos_;
        return true;
    }

    // A look at the first character only, consuming nothing: 12ab counts as a number here and is
    // then refused by ParseNumber.
    bool nextIsNumber() const {
        return !atEnd() && tokens_[pos_].kind == Token::Kind::Word &&
               !tokens_[pos_].value.empty() && tokens_[pos_].value[0] >= '0' &&
               tokens_[pos_].value[0] <= '9';
    }

    // Reads decimal, or hexadecimal after 0x or 0X. A leading zero does not mean octal: 010 is
    // ten. Signs are refused as bad digits.
    static DWORD ParseNumber(const std::string &w, int bits) {
        unsigned long long value = 0;
        size_t i = 0;
        unsigned base = 10;
        // A bare 0x is too short for this test, stays decimal and fails at its x.
        if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
            base = 16;
            i = 2;
        }
        // Stops an empty word, which would otherwise pass as 0.
        if (i >= w.size()) throw ScenarioError("bad number '" + w + "'");
        for (; i < w.size(); ++i) {
            char c = w[i];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                throw ScenarioError("bad number '" + w + "'");
            value = value * base + digit;
            // Leaving at the first value past 32 bits keeps the 64-bit sum from wrapping, however
            // long the word is; the limit test below then refuses it. Characters after that point
            // are not looked at, so the message is about size even if a bad digit follows.
            if (value > 0xFFFFFFFFull) break;
        }
        unsigned long long limit = bits == 16 ? 0xFFFFull : 0xFFFFFFFFull;
        if (value > limit)
            throw ScenarioError("number '" + w + "' does not fit in " + std::to_string(bits) +
                                " bits");
        return static_cast<DWORD>(value);
    }

    DWORD number(int bits, const std::string &what) { return ParseNumber(word(what), bits); }
    // The cast loses nothing, as number has already refused values above 65535.
    WORD number16(const std::string &what) { return static_cast<WORD>(number(16, what)); }

    // The counterpart of word: an unquoted value is refused, so a caller that allows null has to
    // try that keyword first.
    std::string text(const std::string &what) {
        const Token &token = next(what);
        if (token.kind != Token::Kind::Text)
            throw ScenarioError("expected " + what + " as a quoted text, found '" + token.value +
                                "'");
        return token.value;
    }

    OptionalText optionalText(const std::string &what) {
        // A default OptionalText is the null one. Only the bare word matches; "null" in quotes
        // goes on to the next line and becomes a text of four bytes.
        if (takeKeyword("null")) return OptionalText{};
        return OptionalText{false, text(what + " (or null)")};
    }

    // An item name or queue name: a word or a text.
    std::string wordOrText(const std::string &what) { return next(what).value; }

    // Checks the name without recording it. The declaring methods add it to declared_.names after
    // reading their values, so a line cannot refer to the name it is declaring.
    std::string newName() {
        std::string name = word("a name");
        if (!IsNameStart(name[0]))
            throw ScenarioError("bad name '" + name + "': it must start with a letter");
        for (char c : name)
            if (!IsNameChar(c)) throw ScenarioError("bad name '" + name + "'");
        // Kept apart from the bare null that stands for an absent text or pointer.
        if (name == "null") throw ScenarioError("'null' cannot be a name");
        if (declared_.names.count(name)) throw ScenarioError("'" + name + "' is already declared");
        return name;
    }

    // Tells a name that was never declared from one declared as another kind, so the message can
    // say which. The reference points into a std::map, where adding other names does not move it.
    const Declared &declaredName(const std::string &name, NameKind kind) {
        auto found = declared_.names.find(name);
        if (found == declared_.names.end())
            throw ScenarioError(std::string("undeclared ") + KindName(kind) + " '" + name + "'");
        if (found->second.kind != kind)
            throw ScenarioError("'" + name + "' is " + WithArticle(found->second.kind) + ", not " +
                                WithArticle(kind));
        return found->second;
    }

    std::string existingName(NameKind kind) {
        std::string name = word(WithArticle(kind) + " name");
        declaredName(name, kind);
        return name;
    }

    // A number becomes a raw handle with an empty name and is not compared with any declaration,
    // so a scenario can pass handles that belong to nothing. A name must already be declared with
    // the right kind.
    HandleRef handle(NameKind kind) {
        if (nextIsNumber()) return HandleRef{"", number(32, "a handle")};
        return HandleRef{existingName(kind), 0};
    }

    DWORD nthOrAlways() {
        if (takeKeyword("always")) return 0;
        keyword("nth");
        DWORD nth = number(32, "which call (nth)");
        // 0 is this method's result for 'always', so it is refused here instead of quietly meaning
        // every call.
        if (nth == 0) throw ScenarioError("nth counts from 1; use 'always' for every call");
        return nth;
    }

    STATUS failureStatus() {
        STATUS status = number16("a status");
        if (status == 0) throw ScenarioError("a fault needs a non-zero status");
        return status;
    }

    std::string queueName() {
        std::string name = wordOrText("a queue name");
        // A word is never empty, but a quoted name can be.
        if (name.empty()) throw ScenarioError("empty queue name");
        return name;
    }

    // STANDIN_CALL_COUNT is the answer for an unknown name. The list of known names is built only
    // in that case, for the hint.
    StandinCall hostCall() {
        std::string name = word("a host function name");
        StandinCall call = HostCallByName(name);
        if (call == STANDIN_CALL_COUNT) {
            std::vector<std::string> known;
            // Relies on the calls being numbered from 0 to STANDIN_CALL_COUNT without gaps.
            for (int c = 0; c < STANDIN_CALL_COUNT; ++c)
                known.push_back(HostCallName(static_cast<StandinCall>(c)));
            throw ScenarioError(Unknown("host function", name, known));
        }
        return call;
    }

    // Also hands back the keyword as written, for callers whose messages quote it.
    AddinKind addinKind(std::string &written) {
        written = word("an add-in kind (extmgr or nsfhook)");
        if (written == "extmgr") return AddinKind::ExtensionManager;
        if (written == "nsfhook") return AddinKind::DatabaseHook;
        throw ScenarioError("unknown add-in kind '" + written + "' (extmgr or nsfhook)");
    }

    // Proves only that a load line stands above this one; whether that load succeeds is known when
    // the scenario runs.
    AddinKind loadedKind(const std::string &op) {
        std::string written;
        AddinKind kind = addinKind(written);
        if (!declared_.loadedKinds.count(kind))
            throw ScenarioError(op + " " + written + " needs an earlier 'load " + written + "'");
        return kind;
    }

    // ---- operations ----------------------------------------------------------------

    Operation database() {
        DeclareDatabase d;
        d.name = newName();
        keyword("path");
        d.path = text("the database path");
        // Measures the decoded text, so an escape like \x41 counts as one byte. A path of exactly
        // MAXPATH_CANONICAL bytes still passes.
        if (d.path.size() > MAXPATH_CANONICAL)
            throw ScenarioError("path longer than " + std::to_string(MAXPATH_CANONICAL) + " bytes");
        keyword("user");
        d.user = optionalText("the user name");
        declared_.names[d.name] = Declared{NameKind::Database, {}, 0, {0, 0}};
        return d;
    }

    Operation note() {
        DeclareNote n;
        n.name = newName();
        keyword("db");
        n.db = handle(NameKind::Database);
        keyword("id");
        n.id = number(32, "the note ID");
        // The database, by name or raw handle, and the ID are stored with the name as well, as
        // defaults for later noteopen and noteupdate lines.
        declared_.names[n.name] = Declared{NameKind::Note, n.db, n.id, {0, 0}};
        return n;
    }

    Operation textItem() {
        SetTextItem t;
        t.note = existingName(NameKind::Note);
        t.item = wordOrText("an item name");
        t.text = text("the item's text");
        return t;
    }

    // Entries run to the end of the line; with none, the list is empty.
    Operation textList() {
        SetTextList t;
        t.note = existingName(NameKind::Note);
        t.item = wordOrText("an item name");
        while (!atEnd()) t.entries.push_back(text("a list entry"));
        return t;
    }

    Operation itemBlock() {
        SetItemAtBlock b;
        b.note = existingName(NameKind::Note);
        keyword("pool");
        b.pool = number(32, "the pool");
        keyword("block");
        b.block = number16("the block");
        keyword("name");
        // Must be quoted here, while textitem and textlist also take a plain word.
        b.item = text("the item name");
        return b;
    }

    // The IDs end at the first token that does not begin with a digit; if that is not count, parse
    // reports it as unexpected. Without count the field stays unset, which is different from a
    // count of 0.
    Operation idTable() {
        DeclareIdTable t;
        t.name = newName();
        while (nextIsNumber()) t.ids.push_back(number(32, "a note ID"));
        if (takeKeyword("count")) t.reportedCount = number(32, "the reported count");
        declared_.names[t.name] = Declared{NameKind::IdTable, {}, 0, {0, 0}};
        return t;
    }

    Operation timeText() {
        DeclareTimeText t;
        t.name = newName();
        t.innards0 = number(32, "the first TIMEDATE word");
        t.innards1 = number(32, "the second TIMEDATE word");
        t.text = text("the time text");
        // Keeping the two words lets a time argument of an event give this name instead of
        // repeating the numbers.
        declared_.names[t.name] = Declared{NameKind::TimeText, {}, 0, {t.innards0, t.innards1}};
        return t;
    }

    // Queue names are not entered among the declared names. The same queue may therefore appear on
    // several lines, and deletequeue and drain accept any name that is not empty.
    Operation queue() {
        DeclareQueue q;
        q.queue = queueName();
        if (takeKeyword("capacity")) q.capacity = number(32, "the capacity");
        return q;
    }

    Operation failCall() {
        FailCall f;
        f.call = hostCall();
        // Refused while parsing, since a function without a status result has no way to hand the
        // failure to its caller.
        if (!HostCallReturnsStatus(f.call))
            throw ScenarioError(std::string(HostCallName(f.call)) +
                                " returns no status and cannot fail");
        f.nth = nthOrAlways();
        keyword("status");
        f.status = failureStatus();
        return f;
    }

    Operation databaseFailures() {
        DatabaseFailures d;
        d.db = existingName(NameKind::Database);
        bool any = false;
        // path and user may come in either order, and a repeated one replaces the earlier value. A
        // status of 0 is accepted and equals leaving that part out, but at least one part must be
        // written.
        for (;;) {
            if (takeKeyword("path"))
                d.pathStatus = number16("the path lookup status");
            else if (takeKeyword("user"))
                d.userStatus = number16("the user lookup status");
            else
                break;
            any = true;
        }
        if (!any) throw ScenarioError("dbfail needs 'path STATUS' or 'user STATUS'");
        return d;
    }

    Operation load() {
        LoadAddin l;
        std::string written;
        l.kind = addinKind(written);
        l.baseName = word("the add-in's base name");
        // The base name becomes part of a file name inside the add-in folder, so a separator would
        // lead elsewhere. Both slashes are refused on every platform, which lets a scenario parse
        // alike on each.
        for (char c : l.baseName)
            if (c == '/' || c == '\\')
                throw ScenarioError("an add-in is named by its base name, without a folder");
        declared_.loadedKinds.insert(l.kind);
        return l;
    }

    Operation deleteQueue() { return DeleteQueue{queueName()}; }
    Operation drain() { return DrainQueue{queueName()}; }
    Operation zeroHandle() { return ZeroHandleOnOpen{nthOrAlways()}; }
    // An operation without values is an empty struct; the type alone tells what to run.
    Operation clearFaults() { return ClearFaults{}; }
    Operation mainEntry() { return CallMainEntry{loadedKind("mainentry")}; }
    Operation registrations() { return ListRegistrations{}; }
    Operation noteOpen() { return noteHook(false); }
    Operation noteUpdate() { return noteHook(true); }
    Operation term() { return CallTerm{}; }
    Operation stampNotes() { return CallStampNotes{}; }

    // Only an extension-manager add-in is ever unloaded: the host keeps calling a
    // database hook driver's callbacks until it ends.
    Operation unload() {
        // The check for an earlier load comes first, so unloading an nsfhook that was not loaded
        // reports the missing load, not the kind.
        AddinKind kind = loadedKind("unload");
        if (kind != AddinKind::ExtensionManager)
            throw ScenarioError("only an extmgr add-in can be unloaded");
        return UnloadAddin{kind};
    }

    Operation callCounts() {
        ShowCallCounts c;
        // Reads before testing for the end, so a bare calls line fails with a missing function
        // name.
        do c.calls.push_back(hostCall());
        while (!atEnd());
        return c;
    }

    // Reads keys with their values in any order, each key at most once. note, user and flags are
    // required. db and id may be left out: they then come from the declaration of a note given by
    // name, or stay 0 for a raw note handle.
    Operation noteHook(bool update) {
        NoteHookCall h;
        h.update = update;
        // Presence is tracked apart from the values, because 0 and null are valid values and could
        // not show that a key was missing.
        bool haveNote = false, haveDb = false, haveId = false, haveUser = false, haveFlags = false;
        auto once = [](bool &seen, const char *key) {
            if (seen) throw ScenarioError(std::string("'") + key + "' given twice");
            seen = true;
        };
        while (!atEnd()) {
            std::string key = word("note, db, id, user or flags");
            if (key == "note") {
                once(haveNote, "note");
                h.note = handle(NameKind::Note);
            } else if (key == "db") {
                once(haveDb, "db");
                h.db = handle(NameKind::Database);
            } else if (key == "id") {
                once(haveId, "id");
                h.id = number(32, "the note ID");
            } else if (key == "user") {
                once(haveUser, "user");
                h.user = optionalText("the user name");
            } else if (key == "flags") {
                once(haveFlags, "flags");
                // null is tried for an update only; on a noteopen line it reaches number16 and is
                // refused as a bad number.
                if (update && takeKeyword("null"))
                    h.flagsPointerNull = true;
                else
                    h.flags = number16("the flags");
            } else {
                throw ScenarioError("unexpected '" + key + "' (note, db, id, user or flags)");
            }
        }
        if (!haveNote) throw ScenarioError("missing 'note NOTE'");
        if (!haveUser) throw ScenarioError("missing 'user TEXT' (or user null)");
        if (!haveFlags)
            throw ScenarioError(update ? "missing 'flags N' (or flags null)" : "missing 'flags N'");
        // Has to wait until the loop is done, as db or id may come after note. Given the line note
        // memo db main id 0x10, the line noteopen note memo user null flags 0 gets database main
        // and ID 16; with id 5 added it gets main and 5.
        if (!h.note.name.empty()) {
            const Declared &note = declaredName(h.note.name, NameKind::Note);
            if (!haveDb) h.db = note.noteDb;
            if (!haveId) h.id = note.noteId;
        }
        return h;
    }

    Operation event() {
        FireEvent e;
        e.eventId = number16("the event id");
        // The order is fixed: status, then raw, then the arguments. Once the arguments begin,
        // either word would be looked up as an argument keyword.
        if (takeKeyword("status")) e.status = number16("the status");
        e.raw = takeKeyword("raw");
        size_t slots = 0;
        std::vector<std::string> keywords;
        while (!atEnd()) {
            e.arguments.push_back(eventArgument());
            // Slots are not the number of arguments, as time and block take two each. Six time
            // arguments fill all 12 slots; a seventh makes 14 and is refused below.
            slots += e.arguments.back().slotCount();
            keywords.push_back(e.arguments.back().written);
        }
        // Holds for raw lines too: raw lifts the comparison with the host's list, not this limit.
        if (slots > kEventSlots)
            throw ScenarioError("too many event arguments: " + std::to_string(slots) +
                                " slots, at most " + std::to_string(kEventSlots));
        // An event the add-ins do not register has no known list: its arguments go as written.
        const standin::HostArgumentList *list = standin::FindHostArgumentList(e.eventId);
        // Empty means that the arguments fit the list or that no list is known; the lines below
        // tell the two apart by `list`.
        const std::string mismatch = list ? ArgumentListMismatch(*list, keywords) : "";
        if (!mismatch.empty() && !e.raw)
            throw ScenarioError(mismatch + " (mark the line raw to pass it anyway)");
        // Set for raw lines only: the difference if there is one, otherwise the host's list
        // itself.
        if (e.raw && list) e.hostList = mismatch.empty() ? ArgumentListText(*list) : mismatch;
        if (e.raw && !list) e.hostList = "no argument list is known for this event";
        return e;
    }

    EventArgument eventArgument() {
        const std::string keyword = word("an event argument");
        const EventArgumentKeyword *found = FindEventArgument(keyword);
        if (found == nullptr)
            throw ScenarioError(Unknown("event argument", keyword, EventArgumentKeywords()));
        EventArgument a = (this->*found->parse)();
        // Points at the literal in the table, which lasts as long as the program; a pointer into
        // the local `keyword` would dangle after the return.
        a.written = found->keyword;
        return a;
    }

    EventArgument handleArgument(NameKind kind) {
        EventArgument a;
        a.kind = EventArgument::Kind::Handle;
        a.handle = handle(kind);
        return a;
    }
    EventArgument databaseArgument() { return handleArgument(NameKind::Database); }
    EventArgument noteArgument() { return handleArgument(NameKind::Note); }
    EventArgument idTableArgument() { return handleArgument(NameKind::IdTable); }

    // Each word takes a slot of its own, so the length of the list decides how far the following
    // arguments move.
    EventArgument immediate(std::vector<DWORD> words) {
        EventArgument a;
        a.kind = EventArgument::Kind::Immediate;
        a.words = std::move(words);
        return a;
    }
    EventArgument intArgument() { return immediate({number(32, "a 32-bit value")}); }
    // Takes no value from the line and fills one slot with 0, which keeps the later arguments in
    // their places.
    EventArgument skipArgument() { return immediate({0}); }

    EventArgument textArgument() {
        EventArgument a;
        a.kind = EventArgument::Kind::Text;
        a.text = optionalText("the text");
        return a;
    }

    // Uses one slot, however many words it points to. null stands for the whole group: pair null
    // is complete, while pair 1 null fails at its second value.
    EventArgument pointerTo(size_t count, const std::string &what) {
        EventArgument a;
        a.kind = EventArgument::Kind::Pointer;
        if (takeKeyword("null")) {
            a.nullPointer = true;
            return a;
        }
        for (size_t i = 0; i < count; ++i) a.words.push_back(number(32, what + " (or null)"));
        return a;
    }
    EventArgument unidArgument() { return pointerTo(4, "four UNID words"); }
    EventArgument pairArgument() { return pointerTo(2, "two values"); }
    EventArgument fourArgument() { return pointerTo(4, "four values"); }
    EventArgument valueArgument() { return pointerTo(1, "a value"); }

    EventArgument timeArgument() {
        // Either two numbers or the name of a declared time text, whose stored words are copied.
        // Both forms give two slots, so the host's list need not tell them apart.
        if (nextIsNumber()) {
            DWORD first = number(32, "the first TIMEDATE word");
            return immediate({first, number(32, "the second TIMEDATE word")});
        }
        // existingName has already checked the kind; this second lookup fetches the record.
        const Declared &t = declaredName(existingName(NameKind::TimeText), NameKind::TimeText);
        return immediate({t.timeWords[0], t.timeWords[1]});
    }

    // Takes two slots, the pool before the block.
    EventArgument blockArgument() {
        DWORD pool = number(32, "the pool");
        return immediate({pool, number(32, "the block")});
    }

    std::vector<Token> tokens_;
    // The next token to read. It only moves forward, so a choice between forms is made by looking
    // at a token before taking it.
    size_t pos_ = 0;
    Declarations &declared_;
};

// The keyword column is also the source of the hints and of OperationKeywords, so a row added here
// is known to both at once. A row's method takes no arguments, which is why noteopen and
// noteupdate have small wrappers around noteHook.
const LineParser::OperationKeyword LineParser::kOperations[] = {
    {"database", &LineParser::database},
    {"note", &LineParser::note},
    {"textitem", &LineParser::textItem},
    {"textlist", &LineParser::textList},
    {"itemblock", &LineParser::itemBlock},
    {"idtable", &LineParser::idTable},
    {"timetext", &LineParser::timeText},
    {"queue", &LineParser::queue},
    {"deletequeue", &LineParser::deleteQueue},
    {"drain", &LineParser::drain},
    {"fail", &LineParser::failCall},
    {"zerohandle", &LineParser::zeroHandle},
    {"dbfail", &LineParser::databaseFailures},
    {"clearfaults", &LineParser::clearFaults},
    {"load", &LineParser::load},
    {"mainentry", &LineParser::mainEntry},
    {"unload", &LineParser::unload},
    {"registrations", &LineParser::registrations},
    {"calls", &LineParser::callCounts},
    {"noteopen", &LineParser::noteOpen},
    {"noteupdate", &LineParser::noteUpdate},
    {"term", &LineParser::term},
    {"stampnotes", &LineParser::stampNotes},
    {"event", &LineParser::event},
};

// These keywords also end up in `written`, and event compares them with the host's argument list.
// Renaming one here changes that comparison too.
const LineParser::EventArgumentKeyword LineParser::kEventArguments[] = {
    {"db", &LineParser::databaseArgument},     {"note", &LineParser::noteArgument},
    {"idtable", &LineParser::idTableArgument}, {"int", &LineParser::intArgument},
    {"text", &LineParser::textArgument},       {"unid", &LineParser::unidArgument},
    {"pair", &LineParser::pairArgument},       {"four", &LineParser::fourArgument},
    {"value", &LineParser::valueArgument},     {"time", &LineParser::timeArgument},
    {"block", &LineParser::blockArgument},     {"skip", &LineParser::skipArgument},
};

// Serves both tables, as it needs only a `keyword` member in the row. N is deduced from the array,
// so no table needs a count or an end marker.
template <typename Row, size_t N>
const Row *FindKeyword(const Row (&rows)[N], const std::string &keyword) {
    for (const Row &row : rows) {
        // With a std::string on one side this compares characters, not pointers, and upper and
        // lower case differ.
        if (keyword == row.keyword) return &row;
    }
    return nullptr;
}

// Keeps the table's order, which decides ties in the hints: NearestWord keeps the first of two
// equally near words.
template <typename Row, size_t N>
std::vector<std::string> Keywords(const Row (&rows)[N]) {
    std::vector<std::string> keywords;
    for (const Row &row : rows) keywords.push_back(row.keyword);
    return keywords;
}

const LineParser::OperationKeyword *LineParser::FindOperation(const std::string &keyword) {
    return FindKeyword(kOperations, keyword);
}

const LineParser::EventArgumentKeyword *LineParser::FindEventArgument(const std::string &keyword) {
    return FindKeyword(kEventArguments, keyword);
}

std::vector<std::string> LineParser::OperationKeywords() {
    return Keywords(kOperations);
}

std::vector<std::string> LineParser::EventArgumentKeywords() {
    return Keywords(kEventArguments);
}

}  // namespace

std::vector<std::string> OperationKeywords() {
    return LineParser::OperationKeywords();
}

// Stops at the first problem. `result` then still holds the lines before it, so only a return of
// true makes it a complete scenario.
bool ParseScenario(const std::string &fileName, std::istream &input, Scenario &result,
                   std::string &error) {
    result.fileName = fileName;
    result.lines.clear();
    Declarations declared;
    ScenarioLineReader lines(input);
    size_t scenarioTexts = 0;
    // The try block sits inside the loop so that `number` is at hand for the message, also when
    // the line reader itself throws.
    for (int number = 1;; ++number) {
        try {
            Line line;
            // The normal end. An empty input gets here at once and gives a scenario without lines.
            if (!lines.next(line.text)) return true;
            line.number = number;
            // Comments and blank lines are stored as well, without an operation, so the entry at
            // index i always has number i + 1.
            if (!IsCommentOrBlank(line.text)) {
                std::vector<Token> tokens = TokenizeLine(line.text);
                // Counts the texts as expanded, which can be far longer than the line itself;
                // words cannot grow and are bounded by the file's own limit. This has to happen
                // before the tokens are moved into the parser.
                for (const Token &token : tokens)
                    if (token.kind == Token::Kind::Text) scenarioTexts += token.value.size();
                if (scenarioTexts > kMaxScenarioTextsLength)
                    throw ScenarioError("texts of the scenario longer than " +
                                        std::to_string(kMaxScenarioTextsLength) + " bytes in all");
                line.operation = LineParser(std::move(tokens), declared).parse();
            }
            result.lines.push_back(std::move(line));
        } catch (const ScenarioError &problem) {
            error = fileName + ":" + std::to_string(number) + ": " + problem.what();
            return false;
        } catch (const std::bad_alloc &) {
            // Within the limits a scenario takes a few hundred MiB at most: only a server
            // given less (ulimit -v) gets here, and refuses the scenario before it runs.
            error = fileName + ":" + std::to_string(number) + ": out of memory";
            return false;
        }
    }
}

}  // namespace scenario
