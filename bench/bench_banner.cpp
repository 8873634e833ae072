// Frames of 50 banners of the shipped helicopter's kind (a 9 x 3 grid, a MeshWave
// and an Attractor riding six grommets and three beads), against the same banners
// held still (both components switched off): the difference is the wave's and the
// attractor's cost, 50 times over.
#include "helicopter/Attractor.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/MeshWave.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int Banners = 50;
// The grommet step of 4 columns in BannerJson assumes these 9 columns.
constexpr int Columns = 9;
constexpr int Rows = 3;

std::string Point(float x, float y) {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + ", 0]";
}

// Vertices 0.6 apart, so each grommet's own vertex is the only one in reach.
std::string BannerJson() {
    std::string vertices;
    std::string triangles;
    for (int r = 0; r < Rows; ++r) {
        for (int k = 0; k < Columns; ++k) {
            vertices += (vertices.empty() ? "" : ", ") +
                        Point(0.6f * static_cast<float>(k), -0.6f * static_cast<float>(r));
            if (r + 1 < Rows && k + 1 < Columns) {
                // Vertices are numbered along the rows, 9 to a row. The first cell has tl 0, tr 1,
                // bl 9 and br 10, giving triangles 9, 0, 10 and 0, 1, 10, both clockwise seen from
                // +z. The 8 x 2 cells make 32 triangles.
                const int tl = r * Columns + k, tr = tl + 1, bl = tl + Columns, br = bl + 1;
                for (const int index : {bl, tl, br, tl, tr, br}) {
                    triangles += (triangles.empty() ? "" : ", ") + std::to_string(index);
                }
            }
        }
    }
    std::string attractees;
    std::string children;
    for (int i = 0; i < 6; ++i) {
        // Grommets come in pairs, top row then bottom row, at columns 0, 4 and 8. G5 gets column 8
        // and row 2, so it sits at (4.8, -1.2), on a vertex.
        const int column = (i / 2) * 4;
        const int row = (i % 2) * (Rows - 1);
        attractees += std::string{i ? ", " : ""} + R"({"object": "G)" + std::to_string(i) + "\"}";
        children += R"(, {"name": "G)" + std::to_string(i) + R"(", "position": )" +
                    Point(0.6f * static_cast<float>(column), -0.6f * static_cast<float>(row)) + "}";
    }
    // The Attractor's arrays refer to the children by the names G0 to G5 and B0 to B2, so both
    // places must spell them alike.
    for (int i = 0; i < 3; ++i) {
        children += R"(, {"name": "B)" + std::to_string(i) + "\"}";
    }
    // Each child was appended with a leading comma and space, so substr(2) drops the first pair to
    // keep the JSON valid.
    return R"({"name": "Banner", "components": [
        {"type": "MeshFilter", "_shape": "custom", "_vertices": [)" +
           vertices + R"(], "_triangles": [)" + triangles + R"(]},
        {"type": "MeshWave", "_amplitudePerUnit": 0.2, "_wavelength": 1.2, "_speed": 1.5},
        {"type": "Attractor", "_attracteeTransformArray": [)" +
           attractees + R"(],
         "_attracteeCentreTransformArray": [{"object": "B0"}, {"object": "B1"}, {"object": "B2"}]}],
        "children": [)" +
           children.substr(2) + "]}";
}

void RunBannerFrames(benchmark::State& state, bool waving) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "skyhoist_bench_banner";
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(folder / "banner.json") << BannerJson();
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    Platform::TemplateLibrary library(folder);
    const Platform::TemplatePtr banner = library.Load("banner.json");
    for (int i = 0; i < Banners; ++i) {
        Platform::SceneObject& copy =
            scene.Instantiate(*banner, Platform::Vec3{0.0f, 0.0f, 2.0f * static_cast<float>(i)},
                              Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
        // Both variants build the same objects and differ only in these two switches, set before
        // the first frame, so the rest of the scene's set-up is common to both timings.
        copy.GetComponent<Platform::MeshWave>()->SetEnabled(waving);
        copy.GetComponent<Skyhoist::Attractor>()->SetEnabled(waving);
    }
    // Half a simulated second runs untimed, so one-off work in the first frames stays out of the
    // measurement.
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame(FrameSeconds);
    }
    for (auto _ : state) {
        engine.RunFrame(FrameSeconds);
    }
    std::filesystem::remove_all(folder);
}

void BM_WavingBanners(benchmark::State& state) { RunBannerFrames(state, true); }
void BM_StillBanners(benchmark::State& state) { RunBannerFrames(state, false); }

BENCHMARK(BM_WavingBanners)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillBanners)->Unit(benchmark::kMicrosecond);

}  // namespace
