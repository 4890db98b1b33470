#pragma once
// The keys of one section of an INI file, read from the file's text.
#include <fstream>
#include <map>
#include <string>

inline std::map<std::string, std::string> IniSection(const std::string& file, const std::string& section) {
    std::ifstream in(file);
    std::map<std::string, std::string> keys;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (inside && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}
