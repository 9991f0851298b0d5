// Time to build a font's glyph image, against FreeType rendering the same 349
// glyphs of the same face and size without laying them out, measured in the
// same run (best of several runs each):
// - "image_to_freetype": the laid-out, marked image and its encoded file;
// - "font_to_freetype": the whole request through the font manager on the
//   null renderer (image, the GUI environment's loader, texture, cache).
// At 10, 36 and 72 points (72 is the largest size drawn).

#include "nodes/CVornFontImageBuilder.h"
#include "nodes/CVornFontManager.h"
#include "platform/CFontFaceLookup.h"
#include "platform/CFreeTypeFont.h"

#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace irr;
using namespace tandril;

namespace
{

constexpr int Runs = 5;

SFontFaceFile arialFile()
{
	static const SFontFaceFile file = [] {
		SFontFaceFile found;
		CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
		faces->find("Arial", false, false, found);
		faces->drop();
		return found;
	}();
	return file;
}

template <typename F> double bestSeconds(F&& work)
{
	double best = 1e9;
	for (int run = 0; run < Runs; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		work();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	return best;
}

//! The baseline: open the face and render every glyph of the set.
void renderGlyphsOnly(s32 points)
{
	CFreeTypeFont font;
	font.open(arialFile(), CVornFontManager::getPixelHeight(points));
	for (u32 c = SVornFontImage::FirstCodePoint; c <= SVornFontImage::LastCodePoint; ++c)
	{
		SGlyphBitmap glyph;
		font.renderGlyph(c, glyph);
		benchmark::DoNotOptimize(glyph.Coverage);
	}
}

void buildImageFile(s32 points)
{
	CFreeTypeFont font;
	font.open(arialFile(), CVornFontManager::getPixelHeight(points));
	SVornFontImage image;
	CVornFontImageBuilder::build(font, image);
	benchmark::DoNotOptimize(CVornFontImageBuilder::encodeTga(image).size());
}

void BM_BuildFontImage(benchmark::State& state)
{
	const s32 points = s32(state.range(0));
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now();
		buildImageFile(points);
		state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	const double baseline = bestSeconds([&] { renderGlyphsOnly(points); });
	const double image = bestSeconds([&] { buildImageFile(points); });
	state.counters["freetype_ms"] = baseline * 1000;
	state.counters["image_ms"] = image * 1000;
	state.counters["image_to_freetype"] = image / baseline;
}
BENCHMARK(BM_BuildFontImage)->Arg(10)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FontThroughGuiEnvironment(benchmark::State& state)
{
	const s32 points = s32(state.range(0));
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	CVornFontManager* manager = new CVornFontManager(device->getVideoDriver(), device->getGUIEnvironment());
	int serial = 0;
	// A new name field each time, so every request builds a font.
	const auto request = [&] {
		const std::string description =
			"#fnt_" + std::to_string(points) + ";Run" + std::to_string(serial++) + ";Arial;Normal;Normal;False";
		benchmark::DoNotOptimize(manager->getFont(description));
	};
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now();
		request();
		state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	const double baseline = bestSeconds([&] { renderGlyphsOnly(points); });
	const double font = bestSeconds(request);
	state.counters["freetype_ms"] = baseline * 1000;
	state.counters["font_ms"] = font * 1000;
	state.counters["font_to_freetype"] = font / baseline;
	manager->drop();
	device->drop();
}
BENCHMARK(BM_FontThroughGuiEnvironment)->Arg(10)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
