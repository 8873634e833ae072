#include "platform/data/DataSite.h"
#include "platform/data/JsonText.h"

#include <vector>

namespace Platform {
namespace {

using Json = nlohmann::json;

std::string_view WithoutExceptionId(std::string_view what) {
    // nlohmann prefixes "[json.exception.parse_error.101] " and, for syntax errors, ends
    // with "; last read: '…'", an echo of raw input that may be long.
    if (const auto close = what.find("] "); what.starts_with("[json.") && close != what.npos) {
        what.remove_prefix(close + 2);
    }
    if (const auto echo = what.find("; last read:"); echo != what.npos) {
        what = what.substr(0, echo);
    }
    return what;
}

// Builds the document from the parser's events, each value put in place once, so the
// work is linear in the text. (nlohmann's own callback mode rescans a parent list every
// time a child closes.) It refuses a repeated key, deep nesting and too many values as
// they are read, before memory grows with them.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(std::string_view file) : _file(file) {}

    Json TakeDocument() { return std::move(_document); }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        auto [slot, added] = _open.back()->get_ref<Json::object_t&>().try_emplace(name);
        if (!added) {
            Fail({_file},
                 "invalid JSON: key " + Brief(Json(name)) + " appears twice in one object");
        }
        _pendingKeySlot = &slot->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        Fail({_file}, "invalid JSON: " + std::string{WithoutExceptionId(error.what())});
    }

private:
    // Far beyond any level, and shallow enough that walking the result never runs out of stack.
    static constexpr std::size_t MaxNesting = 1000;

    // Where the next value goes; counts it against the file's limit.
    Json* Place(Json&& value) {
        if (++_values > MaxJsonValues) {
            Fail({_file}, "the file holds more than " + std::to_string(MaxJsonValues) +
                              " JSON values, the limit for one data file");
        }
        if (_open.empty()) {
            _document = std::move(value);
            return &_document;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            auto& list = parent.get_ref<Json::array_t&>();
            list.push_back(std::move(value));
            return &list.back();
        }
        *_pendingKeySlot = std::move(value);
        return _pendingKeySlot;
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        if (_open.size() >= MaxNesting) {
            Fail({_file}, "invalid JSON: nested more than " + std::to_string(MaxNesting) + " deep");
        }
        // A container's own slot never moves while it is open: values go into the
        // innermost open container only.
        _open.push_back(Place(std::move(container)));
        return true;
    }

    bool Close() {
        if (Json& closing = *_open.back(); closing.is_array()) {
            // Growth by doubling can leave a long list half empty; give it back.
            auto& list = closing.get_ref<Json::array_t&>();
            if (list.capacity() - list.size() > list.size() / 8) {
                list.shrink_to_fit();
            }
        }
        _open.pop_back();
        return true;
    }

    std::string_view _file;
    Json _document;
    std::vector<Json*> _open;
    Json* _pendingKeySlot = nullptr;
    std::size_t _values = 0;
};

}  // namespace

Json ParseJson(std::string_view text, std::string_view file) {
    if (text.size() > MaxDataFileBytes) {
        Fail({file}, DataFileTooLarge());
    }
    DocumentBuilder builder{file};
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.TakeDocument();
}

std::string DataFileTooLarge() {
    return "the file is larger than " + std::to_string(MaxDataFileBytes >> 20) +
           " MiB, the limit for one data file";
}

}  // namespace Platform
