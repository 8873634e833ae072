/*
 * Turns a parsed clip document into an AnimationClip, stopping at the first mistake through Fail.
 * ReadClipFile checks the root and reads the length first, since key times are checked against it;
 * ReadBones then hands each entry to ReadBone, which runs a ChannelReader per channel. The code
 * after a failed check relies on Fail not returning. Numbers are tested as doubles before they are
 * narrowed to float, and messages gain their bone, channel and key prefix on the way down.
 */
#include "platform/animation/ClipFileReader.h"

#include "platform/data/DataSite.h"
#include "platform/data/JsonText.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <set>
#include <string>

namespace Platform {
namespace {

using Json = nlohmann::json;

// Bone positions keep to the scene files' bound, so sums of a few stay finite.
constexpr float MaxCoordinate = 1e6f;

// These lists are both the test and the text of the unknown-key message, so a new field must be
// added here as well as read below, or files using it are refused.
constexpr std::array<std::string_view, 4> ClipKeys{"name", "length", "loop", "bones"};
constexpr std::array<std::string_view, 3> BoneKeys{"path", "rotation", "position"};
constexpr std::array<std::string_view, 2> KeyKeys{"time", "value"};

// Refuses extra keys only; missing ones are for the caller to notice. `where` is put before the
// message as it stands, so it carries its own colon and space, or is empty at the root.
template <std::size_t N>
void CheckKeys(const Json& object, const std::array<std::string_view, N>& known,
               const std::string& where, std::string_view file) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            std::string list;
            for (const std::string_view key : known) {
                list += (list.empty() ? "" : ", ") + std::string{key};
            }
            Fail({file},
                 where + "unknown key " + Brief(Json(item.key())) + " (known keys: " + list + ")");
        }
    }
}

// Must pass before a value is cast to float: 1e39 is a valid JSON number and a finite double, but
// lies beyond the float range. A NaN fails the comparison too.
bool FitsFloat(const Json& value) {
    return value.is_number() && std::fabs(value.get<double>()) <= static_cast<double>(FLT_MAX);
}

// Reads the keys of one channel of one bone, checking their times against each other and
// against the clip's length.
class ChannelReader {
public:
    ChannelReader(std::string_view file, const std::string& bone, std::string channel, float length)
        : _file(file),
          _channel(std::move(channel)),
          _where(bone + ": " + _channel),
          _length(length) {}

    // Reads keys in file order, passing each raw value to `readValue` with the key's message
    // prefix, so rotations and positions share the shape, count and time checks. An empty array is
    // accepted and gives no keys.
    template <class Value, class ReadValue>
    std::vector<ClipKey<Value>> Read(const Json& keys, ReadValue readValue) const {
        if (!keys.is_array()) {
            Fail({_file}, _where + ": expected an array of keys, found " + Brief(keys));
        }
        // Checked before the reserve below, so an oversized array is refused without allocating
        // for it.
        if (keys.size() > AnimationClip::MaxKeysPerChannel) {
            Fail({_file}, _where + ": expected at most " +
                              std::to_string(AnimationClip::MaxKeysPerChannel) + " keys, found " +
                              std::to_string(keys.size()));
        }
        std::vector<ClipKey<Value>> read;
        read.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string key = _where + "[" + std::to_string(i) + "]: ";
            const Json& entry = keys[i];
            // Comes before the unknown-key check, so an entry with "tiem" in place of "time" is
            // reported as having the wrong shape.
            if (!entry.is_object() || !entry.contains("time") || !entry.contains("value")) {
                Fail({_file}, key + "expected {\"time\": seconds, \"value\": [x, y, z]}, found " +
                                  Brief(entry));
            }
            CheckKeys(entry, KeyKeys, key, _file);
            const float time = ReadTime(entry.at("time"), key);
            // The first key has nothing before it; from the second on, `i` is at least 1, which
            // CheckAfter needs for its index - 1.
            if (!read.empty()) {
                CheckAfter(read.back().time, time, i, key);
            }
            read.push_back({time, readValue(entry.at("value"), key)});
        }
        return read;
    }

private:
    float ReadTime(const Json& time, const std::string& key) const {
        if (!FitsFloat(time)) {
            Fail({_file}, key + "time: expected a finite number of seconds, found " + Brief(time));
        }
        // Narrowed before the range test so that time and length are compared with the same
        // rounding: a key at 0.1 in a clip of length 0.1 lands exactly on the end and is accepted.
        const auto seconds = static_cast<float>(time.get<double>());
        if (seconds < 0.0f || seconds > _length) {
            Fail({_file}, key + "time " + ShortestText(seconds) +
                              " lies outside the clip, which runs from 0 to its length " +
                              ShortestText(_length));
        }
        return seconds;
    }

    // Equal times fail as well as falling ones. Times 0, 0.5, 0.5 stop at index 2 with "time 0.5
    // repeats rotation[1]'s time 0.5". The comparison is between floats, so two decimals that
    // round to the same float also count as a repeat.
    void CheckAfter(float before, float time, std::size_t index, const std::string& key) const {
        if (time > before) {
            return;
        }
        const std::string previous = _channel + "[" + std::to_string(index - 1) + "]";
        Fail({_file}, key + "time " + ShortestText(time) +
                          (time == before ? " repeats " : " comes before ") + previous +
                          "'s time " + ShortestText(before) + " (key times must rise)");
    }

    std::string_view _file;
    std::string _channel;
    std::string _where;  // the bone and the channel
    float _length;
};

Vec3 ReadTriple(const Json& value, const std::string& key, std::string_view file,
                std::string_view what) {
    // The order matters: the size is known to be 3 and each element a number in float range before
    // the casts below index them.
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), FitsFloat)) {
        Fail({file}, key + "value: expected [x, y, z] " + std::string{what} +
                         " as finite numbers, found " + Brief(value));
    }
    return {static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>()),
            static_cast<float>(value[2].get<double>())};
}

BoneTrack ReadBone(const Json& bone, std::size_t index, float length, std::string_view file) {
    const std::string where = "bones[" + std::to_string(index) + "]: ";
    // A bone that is not an object gets the same end() as one without a path, so a single test and
    // message cover both.
    const auto path = bone.is_object() ? bone.find("path") : bone.end();
    if (path == bone.end() || !path->is_string() || path->get_ref<const std::string&>().empty()) {
        Fail({file}, where +
                         "expected an object with a \"path\" of names below the animator's "
                         "object, found " +
                         Brief(bone));
    }
    BoneTrack track{path->get<std::string>(), {}, {}};
    // Once the path is known, messages name the bone by it instead of by its index.
    const std::string named = "bone '" + track.path + "'";
    CheckKeys(bone, BoneKeys, named + ": ", file);
    if (const auto rotation = bone.find("rotation"); rotation != bone.end()) {
        // Angles become quaternions here, at load, so the track holds only quaternions.
        track.rotations = ChannelReader{file, named, "rotation", length}.Read<Quat>(
            *rotation, [file](const Json& value, const std::string& key) {
                return EulerDegrees(ReadTriple(value, key, file, "Euler degrees"));
            });
    }
    if (const auto position = bone.find("position"); position != bone.end()) {
        track.positions = ChannelReader{file, named, "position", length}.Read<Vec3>(
            *position, [file](const Json& value, const std::string& key) {
                const Vec3 at = ReadTriple(value, key, file, "coordinates");
                // The bound itself is allowed, so 1000000 passes and 1000001 fails. The message
                // quotes the value as the file wrote it.
                if (glm::any(glm::greaterThan(glm::abs(at), Vec3{MaxCoordinate}))) {
                    Fail({file}, key +
                                     "value: expected [x, y, z] each from -1000000 to 1000000, "
                                     "found " +
                                     Brief(value));
                }
                return at;
            });
    }
    // Tests for keys rather than for the fields, because Read lets an empty array through.
    if (!track.HasRotations() && !track.HasPositions()) {
        Fail({file}, named + ": expected \"rotation\" or \"position\" keys, found none");
    }
    return track;
}

// A missing, non-numeric or too large length becomes 0 and fails the same test as a real 0. So
// does a positive one too small for a float, such as 1e-60.
float ReadLength(const Json& document, std::string_view file) {
    const auto length = document.find("length");
    const float seconds = length != document.end() && FitsFloat(*length)
                              ? static_cast<float>(length->get<double>())
                              : 0.0f;
    if (!(seconds > 0.0f) || seconds > AnimationClip::MaxLength) {
        Fail({file}, "length: expected seconds above 0, at most " +
                         ShortestText(AnimationClip::MaxLength) + ", found " +
                         (length == document.end() ? "nothing" : Brief(*length)));
    }
    return seconds;
}

// Keeps the file's bone order, which carries meaning: the first track is the clip's root bone.
std::vector<BoneTrack> ReadBones(const Json& document, float length, std::string_view file) {
    const auto bones = document.find("bones");
    if (bones == document.end() || !bones->is_array() || bones->empty()) {
        Fail({file}, "bones: expected an array of at least one bone, found " +
                         (bones == document.end() ? "nothing" : Brief(*bones)));
    }
    if (bones->size() > AnimationClip::MaxBones) {
        Fail({file}, "bones: expected at most " + std::to_string(AnimationClip::MaxBones) +
                         " bones, found " + std::to_string(bones->size()));
    }
    std::vector<BoneTrack> tracks;
    std::set<std::string, std::less<>> paths;
    for (std::size_t i = 0; i < bones->size(); ++i) {
        tracks.push_back(ReadBone((*bones)[i], i, length, file));
        // insert reports false in `second` when the path is already in the set. Paths are compared
        // as exact text.
        if (!paths.insert(tracks.back().path).second) {
            Fail({file}, "bone '" + tracks.back().path + "': listed twice; give each bone once");
        }
    }
    return tracks;
}

}  // namespace

ClipPtr ReadClipFile(const Json& document, std::string_view file, std::string_view defaultName) {
    if (!document.is_object()) {
        Fail({file}, "expected a clip object at the root, found " + Brief(document));
    }
    // Runs before any field is read, so a misspelt "lenght" is reported as an unknown key and not
    // as a missing length.
    CheckKeys(document, ClipKeys, "", file);
    std::string name{defaultName};
    if (const auto named = document.find("name"); named != document.end()) {
        if (!named->is_string() || named->get_ref<const std::string&>().empty()) {
            Fail({file}, "name: expected a non-empty state name, found " + Brief(*named));
        }
        name = named->get<std::string>();
    }
    bool loop = false;
    if (const auto looping = document.find("loop"); looping != document.end()) {
        if (!looping->is_boolean()) {
            Fail({file}, "loop: expected a bool, found " + Brief(*looping));
        }
        loop = looping->get<bool>();
    }
    // A statement of its own because two arguments of the call below use it and C++ does not fix
    // the order in which arguments are evaluated. Moving `name` there is fine, as ReadBones does
    // not read it.
    const float length = ReadLength(document, file);
    return std::make_shared<const AnimationClip>(std::string{file}, std::move(name), length, loop,
                                                 ReadBones(document, length, file));
}

}  // namespace Platform
