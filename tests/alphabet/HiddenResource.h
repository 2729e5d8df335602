// Takes one resource out of the program's catalogue for as long as the object
// lives, so a test can show what the window does when a bitmap or a recording
// is missing from the executable. The program's table (embedded from the
// manifest) is swapped for a copy without that entry, and put back after.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Resources.h"

namespace alphabettest {

class THiddenResource {
public:
    THiddenResource(const std::string& manifest, const std::string& name, const std::string& type) {
        const std::vector<std::pair<std::string, std::string>> rows = ManifestRows(manifest);
        if (rows.empty()) throw std::runtime_error("no rows in " + manifest);
        // The generated table holds the manifest's rows in order, one entry
        // each; checked here rather than assumed.
        table_ = platform::FindResource(rows[0].second, rows[0].first);
        if (table_ == nullptr) throw std::runtime_error("the program's resources are not registered");
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (platform::FindResource(rows[k].second, rows[k].first) != table_ + k)
                throw std::runtime_error("resource table does not follow the manifest at " + rows[k].second);
            if (rows[k].second != name || rows[k].first != type) without_.push_back(table_[k]);
        }
        if (without_.size() + 1 != rows.size()) throw std::runtime_error("no resource " + type + " " + name);
        count_ = rows.size();
        platform::UnregisterResources(table_);
        platform::RegisterResources(without_.data(), without_.size());
    }
    ~THiddenResource() {
        platform::UnregisterResources(without_.data());
        platform::RegisterResources(table_, count_);
    }
    THiddenResource(const THiddenResource&) = delete;
    THiddenResource& operator=(const THiddenResource&) = delete;

private:
    static std::vector<std::pair<std::string, std::string>> ManifestRows(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::pair<std::string, std::string>> rows;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string type, name;
            if (!(fields >> type >> name) || type.starts_with('#')) continue;
            rows.emplace_back(type, name);
        }
        return rows;
    }

    const platform::TResource* table_ = nullptr;
    std::size_t count_ = 0;
    std::vector<platform::TResource> without_;
};

}  // namespace alphabettest
