#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

class BackgroundWriter;
class FileSystem;

// The types a save store keeps under a key.
template <typename T>
concept SaveValue = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string>;

// Typed values by key in one compact JSON object per store, <data folder>/Saves/<store>.json. A reader
// needs the file; a writer starts from it, or from an empty store when it is missing, and changes the
// file only on Commit. Members stand in the order they were last written. Every error names the file,
// the key and the problem.
//
// A file is read only when writing it back is safe: at most 1 MiB (the file layer's read limit) and
// nested at most MaxDepth deep, since writing a value walks it recursively. Reading takes time linear in
// the file's length, however many members it holds; of a repeated name the first place and the last
// value count.
class SaveStore {
public:
    enum class Access { Read, Write };
    // The store's object itself is the first level.
    static constexpr int MaxDepth = 64;

    static std::filesystem::path PathOf(std::string_view storeName);
    static SaveStore OpenReader(std::string_view storeName);
    static SaveStore OpenWriter(std::string_view storeName);

    // A store in any file, such as the settings; the folder is made on Commit.
    SaveStore(std::filesystem::path file, Access access);
    // The store of `file` read from a text that stands for it (a write still on its way there), with
    // the same checks and errors as the file's own.
    SaveStore(std::filesystem::path file, Access access, std::string_view text);

    const std::filesystem::path& File() const { return m_File; }
    Access GetAccess() const { return m_Access; }
    bool HasKey(std::string_view key) const;

    // Numbers read in either form, whole or decimal; an integer must be whole and in range.
    template <SaveValue T> T Read(std::string_view key) const;

    // Each write drops any member of that name and appends the new one at the end. A float is kept in its
    // shortest text that reads back as the same float, with a decimal point when whole ("0.0", "12.5").
    void Write(std::string_view key, std::int32_t value);
    void Write(std::string_view key, std::int64_t value);
    void Write(std::string_view key, float value);
    void Write(std::string_view key, double value);
    void Write(std::string_view key, std::string_view value);
    void Write(std::string_view key, const char* value) { Write(key, std::string_view(value)); }
    void Write(std::string_view key, bool value) = delete;

    // Replaces the file whole and atomically through the file layer.
    void Commit() const;
    // The same replace through the writer: the folder is made here, the file when the writer gets to it,
    // and its outcome told by the writer.
    void Commit(BackgroundWriter& writes) const;

private:
    // Checks the store may be committed and makes its folder; the file layer to write through.
    FileSystem& PrepareCommit() const;
    void Parse(std::string_view text);
    void Put(std::string_view key, nlohmann::ordered_json value);

    std::filesystem::path m_File;
    Access m_Access;
    nlohmann::ordered_json m_Data = nlohmann::ordered_json::object();
};

} // namespace Platform
