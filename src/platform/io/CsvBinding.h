/*
 * Maps named table members onto a record type through type-erased assigners. Each Text, Int32,
 * Int64 or Float call checks its target, wraps it in a function that takes the matching
 * alternative out of a CsvValue, and hands it to Add, which appends it. A member is then known by
 * its index in that list: Name and Type say what to look for and how to convert it, and Assign
 * stores the converted value in a record. The calls return the binding itself, so they can be
 * chained.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Error.h"

namespace Platform {

// The kinds of value a table cell can be read as.
enum class CsvType { Text, Int32, Int64, Float };

// One converted cell; the alternative always matches the member's CsvType.
using CsvValue = std::variant<std::string_view, std::int32_t, std::int64_t, float>;

// Names the members of record type T that a table fills, each with the kind of value it takes. A member is
// a field (a member pointer) or a setter (a member function or any callable taking the record and the value).
// Columns find members by name regardless of letter case; a column fills every member that has its name,
// in the order they were added.
template <class T> class CsvBinding {
public:
    using TextSetter = std::function<void(T&, std::string)>;
    using Int32Setter = std::function<void(T&, std::int32_t)>;
    using Int64Setter = std::function<void(T&, std::int64_t)>;
    using FloatSetter = std::function<void(T&, float)>;

    // Each kind has two forms: a field is written directly, while a setter receives the value and
    // can check or transform it before storing.
    CsvBinding& Text(std::string name, std::string T::*field);
    CsvBinding& Text(std::string name, TextSetter set);
    CsvBinding& Int32(std::string name, std::int32_t T::*field);
    CsvBinding& Int32(std::string name, Int32Setter set);
    CsvBinding& Int64(std::string name, std::int64_t T::*field);
    CsvBinding& Int64(std::string name, Int64Setter set);
    CsvBinding& Float(std::string name, float T::*field);
    CsvBinding& Float(std::string name, FloatSetter set);

    std::size_t Count() const { return m_Members.size(); }
    // Indices follow the order of adding and stay valid, as members are only ever appended. An
    // index past the end throws std::out_of_range.
    const std::string& Name(std::size_t member) const { return m_Members.at(member).name; }
    CsvType Type(std::size_t member) const { return m_Members.at(member).type; }
    // The value must hold the alternative for the member's type; std::get throws
    // std::bad_variant_access on any other, and nothing is converted here, not even Int32 to
    // Int64.
    void Assign(T& record, std::size_t member, const CsvValue& value) const {
        m_Members.at(member).assign(record, value);
    }

private:
    // Name, type and assigner are built together by one call, which is what keeps the declared
    // type and the alternative the assigner reads in agreement.
    struct Member {
        std::string name;
        CsvType type;
        // Hides whether the target is a field or a setter, so Assign treats both alike.
        std::function<void(T&, const CsvValue&)> assign;
    };

    // Takes a bool so that one check serves both member pointers and std::function, each of which
    // converts to false when empty.
    static void RequireTarget(bool present, const std::string& name);
    CsvBinding& Add(std::string name, CsvType type, std::function<void(T&, const CsvValue&)> assign);

    std::vector<Member> m_Members;
};

template <class T> CsvBinding<T>& CsvBinding<T>::Text(std::string name, std::string T::*field) {
    // Checked before the name is moved into Add, since the error message quotes it.
    RequireTarget(static_cast<bool>(field), name);
    return Add(std::move(name), CsvType::Text, [field](T& record, const CsvValue& value) {
        // The cell is only a view of the table's text, so the record takes a copy that can outlive
        // it.
        record.*field = std::string(std::get<std::string_view>(value));
    });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Text(std::string name, TextSetter set) {
    RequireTarget(static_cast<bool>(set), name);
    // The setter is moved into the assigner and lives as long as the binding and its copies;
    // whatever it captures by reference must last as long.
    return Add(std::move(name), CsvType::Text, [set = std::move(set)](T& record, const CsvValue& value) {
        set(record, std::string(std::get<std::string_view>(value)));
    });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Int32(std::string name, std::int32_t T::*field) {
    RequireTarget(static_cast<bool>(field), name);
    // Only the member pointer is captured, not a record, so one binding can fill any number of
    // records.
    return Add(std::move(name), CsvType::Int32,
               [field](T& record, const CsvValue& value) { record.*field = std::get<std::int32_t>(value); });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Int32(std::string name, Int32Setter set) {
    RequireTarget(static_cast<bool>(set), name);
    return Add(std::move(name), CsvType::Int32, [set = std::move(set)](T& record, const CsvValue& value) {
        set(record, std::get<std::int32_t>(value));
    });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Int64(std::string name, std::int64_t T::*field) {
    RequireTarget(static_cast<bool>(field), name);
    // The member's type asks for a 64-bit conversion, so a cell such as 3000000000 fits here
    // though it is out of range for Int32.
    return Add(std::move(name), CsvType::Int64,
               [field](T& record, const CsvValue& value) { record.*field = std::get<std::int64_t>(value); });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Int64(std::string name, Int64Setter set) {
    RequireTarget(static_cast<bool>(set), name);
    return Add(std::move(name), CsvType::Int64, [set = std::move(set)](T& record, const CsvValue& value) {
        set(record, std::get<std::int64_t>(value));
    });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Float(std::string name, float T::*field) {
    RequireTarget(static_cast<bool>(field), name);
    return Add(std::move(name), CsvType::Float,
               [field](T& record, const CsvValue& value) { record.*field = std::get<float>(value); });
}

template <class T> CsvBinding<T>& CsvBinding<T>::Float(std::string name, FloatSetter set) {
    RequireTarget(static_cast<bool>(set), name);
    // As with the other setters, the record is passed by reference at each call, so the setter
    // needs no record of its own.
    return Add(std::move(name), CsvType::Float, [set = std::move(set)](T& record, const CsvValue& value) {
        set(record, std::get<float>(value));
    });
}

// Refuses an empty target while the binding is being set up, rather than when the first cell is
// assigned.
template <class T> void CsvBinding<T>::RequireTarget(bool present, const std::string& name) {
    if (!present)
        throw Error("CSV binding member '" + name + "' has no field or setter");
}

template <class T>
CsvBinding<T>& CsvBinding<T>::Add(std::string name, CsvType type,
                                  std::function<void(T&, const CsvValue&)> assign) {
    // Header cells without a name are skipped by the reader, so a nameless member could not be
    // filled.
    if (name.empty())
        throw Error("A CSV binding member needs a name");
    // Repeated names are accepted and stay separate members, which lets one column feed, say, both
    // a field and a setter.
    m_Members.push_back({std::move(name), type, std::move(assign)});
    return *this;
}

} // namespace Platform
