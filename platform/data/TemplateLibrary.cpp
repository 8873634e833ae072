/*
 * Turns file paths into shared, immutable assets, reading each file at most once as long as
 * reading succeeds. A path is first resolved to a canonical key, which indexes one cache per kind
 * of asset and, for templates, the stack of files now being read. Reading a template hands its
 * reader a source bound to that file's folder, and the reader calls back through it for the files
 * it names, so template reads nest and the stack catches cycles. Templates pass two stages: parsed
 * and expanded, then checked as complete. Results are cached only after a read succeeds, so a file
 * that failed is tried again on the next request.
 */
#include "platform/data/TemplateLibrary.h"

#include "platform/animation/ClipFileReader.h"
#include "platform/data/ClipBoneCheck.h"
#include "platform/data/DataSite.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonText.h"
#include "platform/data/LayerTable.h"
#include "platform/data/MeshListCheck.h"
#include "platform/data/PairedListCheck.h"
#include "platform/data/RequiredFields.h"
#include "platform/data/TemplateFileReader.h"
#include "platform/render/MaterialFileReader.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>
#include <fstream>

namespace Platform {
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file, std::string_view display) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        Fail({display}, "cannot open the file");
    }
    // The stream was opened at its end, so the position is the size. A failed `tellg` gives -1,
    // which is clamped to 0 here because the cast would otherwise make it a huge size.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (size > MaxDataFileBytes) {
        Fail({display}, DataFileTooLarge());  // before a byte of it is read
    }
    std::string text(size, '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read sets the fail bit, so a file that shrank after it was measured is an error, not
    // text padded with zero bytes. An empty file passes and gives an empty string.
    if (!in) {
        Fail({display}, "cannot read the file");
    }
    return text;
}

// Marks a file as loading for as long as its reader runs, errors included.
template <class File>
class LoadingMark {
public:
    // Keeps the address of `file`, which must therefore outlive the mark. Marks end in the reverse
    // of the order they began, so popping the back removes this one.
    LoadingMark(std::vector<const File*>& loading, const File& file) : _loading(loading) {
        _loading.push_back(&file);
    }
    ~LoadingMark() { _loading.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::vector<const File*>& _loading;
};

}  // namespace

// The templates one file names, found relative to its folder.
class TemplateLibrary::FileSource final : public TemplateSource {
public:
    FileSource(TemplateLibrary& library, fs::path folder)
        : _library(library), _folder(std::move(folder)) {}

    // Stops at the parsed stage: required fields may still be unset here, as the placing file can
    // override them. A path that cannot be used is reported through `problem` with a null result,
    // while bad content in the named file throws.
    TemplatePtr ForPlacement(std::string_view path, std::string& problem) override {
        const Located file = _library.LocateData(_folder, path);
        if (!file.problem.empty()) {
            problem = file.problem;
            return nullptr;
        }
        if (_library.IsLoading(file.key)) {
            problem = "it would place itself inside itself (" + _library.LoadingChain(file) + ")";
            return nullptr;
        }
        return _library.Read(file);
    }

    // A field needs a completed template, since copies may be made of it directly with no
    // overrides to fill gaps. A file still loading has no finished tree to check, so even a file
    // naming itself is refused.
    TemplatePtr ForField(std::string_view path, std::string& problem) override {
        const Located file = _library.LocateData(_folder, path);
        if (!file.problem.empty()) {
            problem = file.problem;
            return nullptr;
        }
        if (_library.IsLoading(file.key)) {
            problem = "a template field cannot name a file that is still loading: " +
                      _library.LoadingChain(file);
            return nullptr;
        }
        return _library.Complete(file);
    }

    ClipPtr ForClip(std::string_view path, std::string& problem) override {
        return ForAsset(path, problem, &TemplateLibrary::ReadClip);
    }

    MaterialPtr ForMaterial(std::string_view path, std::string& problem) override {
        return ForAsset(path, problem, &TemplateLibrary::ReadMaterial);
    }

    SpritePtr ForSprite(std::string_view path, std::string& problem) override {
        return ForAsset(path, problem, &TemplateLibrary::ReadSprite);
    }

private:
    // Needs no loading check: the clip, material and sprite readers are given no template source,
    // so they cannot lead back into a file being read.
    template <class Ptr>
    Ptr ForAsset(std::string_view path, std::string& problem,
                 Ptr (TemplateLibrary::*read)(const Located&)) {
        const Located file = _library.LocateData(_folder, path);
        if (!file.problem.empty()) {
            problem = file.problem;
            return nullptr;
        }
        return (_library.*read)(file);
    }

    TemplateLibrary& _library;
    fs::path _folder;
};

TemplateLibrary::TemplateLibrary(fs::path assetsRoot)
    : _root(std::move(assetsRoot)), _samples(std::make_unique<ComponentSamples>()) {
    std::error_code error;
    // Must be set before the first `Locate`, which measures every path against it.
    _rootKey = fs::weakly_canonical(fs::absolute(_root, error), error);
    const Located layers = Locate(_root / "layers.json");
    // Tested before `problem`, because a missing file also counts as a problem there, and the
    // layer file is optional. Something that exists but is not a regular file, such as a folder,
    // still fails.
    if (!fs::exists(layers.key, error)) {
        return;
    }
    if (!layers.problem.empty()) {
        Fail({layers.display}, layers.problem);
    }
    DefineLayers(ParseJson(ReadText(layers.key, layers.display), layers.display), layers.display);
}

// Defined here because the header only forward-declares `ComponentSamples`, and destroying the
// `unique_ptr` needs the full type.
TemplateLibrary::~TemplateLibrary() = default;

// An absolute path outside the root is accepted here; only paths written inside data files are
// held to the assets folder.
TemplatePtr TemplateLibrary::Load(const fs::path& file) {
    const Located where = Locate(file.is_absolute() ? file : _root / file);
    if (!where.problem.empty()) {
        Fail({where.display}, where.problem);
    }
    return Complete(where);
}

TemplateLibrary::Located TemplateLibrary::LocateOrFail(const fs::path& file) const {
    Located where = Locate(file.is_absolute() ? file : _root / file);
    if (!where.problem.empty()) {
        Fail({where.display}, where.problem);
    }
    return where;
}

ClipPtr TemplateLibrary::LoadClip(const fs::path& file) { return ReadClip(LocateOrFail(file)); }

MaterialPtr TemplateLibrary::LoadMaterial(const fs::path& file) {
    return ReadMaterial(LocateOrFail(file));
}

// Different spellings of a path share one key, and so one cache entry. With the root `assets`,
// `assets/levels/../props/crate.json` is displayed as `assets/props/crate.json`.
TemplateLibrary::Located TemplateLibrary::Locate(const fs::path& file) const {
    Located where;
    std::error_code error;
    where.key = fs::weakly_canonical(fs::absolute(file, error), error);
    if (error) {
        where.key = file.lexically_normal();
    }
    // A sibling folder such as `assets2` gives `../assets2` and counts as outside, which a plain
    // prefix comparison would get wrong. The root itself gives `.` and counts as inside.
    const fs::path relative = where.key.lexically_relative(_rootKey);
    where.insideRoot = !relative.empty() && *relative.begin() != "..";
    where.display = where.insideRoot ? (_root / relative).generic_string() : file.generic_string();
    // A file already cached under its key is not looked up on disk, so it stays available even if
    // it is deleted later.
    if (!_loaded.contains(where.key) && !_clips.contains(where.key) &&
        !_materials.contains(where.key) && !_sprites.contains(where.key) &&
        !fs::is_regular_file(where.key, error)) {
        where.problem = fs::exists(where.key, error) ? "not a file" : "no such file";
    }
    return where;
}

TemplateLibrary::Located TemplateLibrary::LocateData(const fs::path& folder,
                                                     std::string_view path) const {
    // The cast keeps UTF-8 bytes from 0x80 up from being negative where `char` is signed, which
    // would make them look like control characters.
    const bool printable = !path.empty() && std::none_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
    const fs::path relative = printable ? fs::path(path) : fs::path();
    if (relative.empty() || relative.has_root_path()) {
        return {.problem = "expected a path relative to this file's folder"};
    }
    // From `assets/levels`, `../props/crate.json` stays inside, while `../../crate.json` leaves
    // the root and is refused whether or not it exists.
    Located where = Locate(folder / relative);
    // Shipped files stay self-contained; a scene kept elsewhere (a bug report,
    // a designer's scratch level) may reach into the assets.
    if (!where.insideRoot && Locate(folder / ".").insideRoot) {
        where.problem = "the path leads out of the assets folder";
    } else if (!where.problem.empty()) {
        where.problem = where.problem + ": '" + where.display + "'";
    }
    return where;
}

// Reenters itself through the source when the file places others, so inner templates are cached
// before the outer one.
TemplatePtr TemplateLibrary::Read(const Located& file) {
    if (const auto cached = _loaded.find(file.key); cached != _loaded.end()) {
        return cached->second.loaded;
    }
    // Set before parsing, so that a file reached again from its own contents is recognized as a
    // cycle instead of recursing without end.
    const LoadingMark mark{_loading, file};
    const nlohmann::json document = ParseJson(ReadText(file.key, file.display), file.display);
    // Relative names resolve from the folder of the canonical path, so for a symbolic link that is
    // the folder of its target.
    FileSource source{*this, file.key.parent_path()};
    TemplateFileReader reader{file.display, source, *_samples};
    TemplateNode root = reader.Read(document, file.key.stem().string());
    auto loaded = std::make_shared<const ObjectTemplate>(file.display, std::move(root));
    _loaded.emplace(file.key, Entry{loaded});
    return loaded;
}

TemplatePtr TemplateLibrary::Complete(const Located& file) {
    TemplatePtr loaded = Read(file);
    // `Read` leaves an entry on every normal return, so `at` finds one.
    Entry& entry = _loaded.at(file.key);
    // The flag is set only after all checks pass, so a template that fails them stays cached but
    // is checked again, and refused again, on the next call. One first read for a placement is
    // checked here when it is later loaded or named by a field.
    if (!entry.complete) {
        CheckRequiredFields(*loaded);
        CheckClipBones(*loaded);
        CheckPairedLists(*loaded);
        CheckMeshLists(*loaded);
        entry.complete = true;
    }
    return loaded;
}

// `readFile` gets the file name without its extension as the default name, `walk` for `walk.json`.
// The cache is filled after it returns, so an exception leaves no entry.
template <class Ptr, class ReadFile>
Ptr TemplateLibrary::ReadOnce(std::map<fs::path, Ptr>& cache, const Located& file,
                              ReadFile readFile) {
    if (const auto cached = cache.find(file.key); cached != cache.end()) {
        return cached->second;
    }
    const nlohmann::json document = ParseJson(ReadText(file.key, file.display), file.display);
    Ptr asset = readFile(document, file.display, file.key.stem().string());
    cache.emplace(file.key, asset);
    return asset;
}

ClipPtr TemplateLibrary::ReadClip(const Located& file) {
    return ReadOnce(_clips, file, ReadClipFile);
}

MaterialPtr TemplateLibrary::ReadMaterial(const Located& file) {
    return ReadOnce(_materials, file, ReadMaterialFile);
}

// Kept apart from `ReadOnce`, which parses JSON; the sprite reader is given the path and opens the
// picture itself.
SpritePtr TemplateLibrary::ReadSprite(const Located& file) {
    if (const auto cached = _sprites.find(file.key); cached != _sprites.end()) {
        return cached->second;
    }
    SpritePtr sprite = ReadSpriteFile(file.key.string(), file.display);
    _sprites.emplace(file.key, sprite);
    return sprite;
}

bool TemplateLibrary::IsLoading(const fs::path& key) const {
    return std::any_of(_loading.begin(), _loading.end(),
                       [&key](const Located* file) { return file->key == key; });
}

// Lists the whole stack from the outermost file, not just the cycle: if `a` places `b`, `b` places
// `c` and `c` places `b`, the text is `a -> b -> c -> b`, with each file's display path.
std::string TemplateLibrary::LoadingChain(const Located& closing) const {
    std::string chain;
    for (const Located* file : _loading) {
        chain += file->display + " -> ";
    }
    return chain + closing.display;
}

}  // namespace Platform
