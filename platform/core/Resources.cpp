/*
 * Keeps registered resource tables in one locked catalogue and finds entries by type and name,
 * ignoring case, or by an address inside their bytes. The system-style functions wrap
 * FindResource, with HRSRC and HGLOBAL both the entry pointer. LoadStr parses every string table
 * into one map on first use. Each register or unregister only marks that map stale, and the next
 * LoadStr parses again.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Table {
    // Only the pointer and count are kept, so the table must outlive its registration.
    const TResource* entries;
    std::size_t count;
};

struct Catalogue {
    std::mutex lock;
    std::vector<Table> tables;
    // Parsed lazily; rebuilt whenever the set of tables changes.
    std::map<int, std::string> strings;
    bool stringsValid = false;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Cast to unsigned char, since toupper of a negative char is undefined.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string Unescape(std::string_view text) {
    std::string out;
    // A backslash before n or t gives newline or tab, and before any other character gives that
    // character; a backslash at the very end stays.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

void ParseStringTable(const TResource& resource, std::map<int, std::string>& into) {
    std::string_view text(reinterpret_cast<const char*>(resource.data),
                          static_cast<size_t>(resource.size));
    while (!text.empty()) {
        // find gives npos on the last line and min turns it into the end; the next min keeps
        // remove_prefix inside the text.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Lines may end in CRLF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
        try {
            // Example: 12, a tab, then Hello, backslash, n, World stores Hello, a newline and
            // World under 12. A repeated number keeps the last one parsed.
            into[std::stoi(std::string(line.substr(0, tab)))] = Unescape(line.substr(tab + 1));
        } catch (const std::exception&) {
            // A line without a number is a comment in effect; the tables are ours.
        }
    }
}

}  // namespace

void RegisterResources(const TResource* table, std::size_t count) {
    Catalogue& c = TheCatalogue();
    std::lock_guard guard(c.lock);
    c.tables.push_back({table, count});
    c.stringsValid = false;
}

void UnregisterResources(const TResource* table) {
    Catalogue& c = TheCatalogue();
    std::lock_guard guard(c.lock);
    // Removes every registration of that pointer.
    std::erase_if(c.tables, [table](const Table& t) { return t.entries == table; });
    c.stringsValid = false;
}

const TResource* FindResource(std::string_view name, std::string_view type) {
    Catalogue& c = TheCatalogue();
    std::lock_guard guard(c.lock);
    // Newest tables first, so a test can shadow a program resource.
    for (auto t = c.tables.rbegin(); t != c.tables.rend(); ++t)
        for (std::size_t i = 0; i < t->count; ++i)
            if (SameText(t->entries[i].name, name) && SameText(t->entries[i].type, type))
                return &t->entries[i];
    return nullptr;
}

const TResource* FindResourceAt(const void* p) {
    // Compared as integers: address - start < size keeps p in [start, start + size) without
    // computing start + size. Example: data at 1000, size 16: 1015 matches, 1016 does not.
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    Catalogue& c = TheCatalogue();
    std::lock_guard guard(c.lock);
    for (const Table& t : c.tables)
        for (std::size_t i = 0; i < t.count; ++i) {
            const auto start = reinterpret_cast<std::uintptr_t>(t.entries[i].data);
            if (t.entries[i].data != nullptr && address >= start &&
                address - start < static_cast<std::uint64_t>(t.entries[i].size))
                return &t.entries[i];
        }
    return nullptr;
}

HRSRC FindResourceA(HMODULE, std::string_view name, std::string_view type) {
    return FindResource(name, type);
}

// Loading hands back the same entry, whose bytes LockResource returns.
HGLOBAL LoadResource(HMODULE, HRSRC info) { return info; }

const void* LockResource(HGLOBAL data) { return data != nullptr ? data->data : nullptr; }

std::int64_t SizeofResource(HMODULE, HRSRC info) { return info != nullptr ? info->size : 0; }

bool FreeResource(HGLOBAL) { return false; }

std::string LoadStr(int id) {
    Catalogue& c = TheCatalogue();
    std::lock_guard guard(c.lock);
    // Tables are parsed oldest first, so a later table wins on a number both define.
    if (!c.stringsValid) {
        c.strings.clear();
        for (const Table& t : c.tables)
            for (std::size_t i = 0; i < t.count; ++i)
                if (SameText(t.entries[i].type, RT_STRINGTABLE))
                    ParseStringTable(t.entries[i], c.strings);
        c.stringsValid = true;
    }
    const auto found = c.strings.find(id);
    // A missing number and an empty entry both give an empty string.
    return found != c.strings.end() ? found->second : std::string();
}

}  // namespace platform
