// The web build's first proof: the engine built for the browser draws two
// cubes with Burning's Video into the page's canvas, one textured with an
// image that went through the PNG codec, the other through the JPEG codec
// (so zlib, libpng and libjpeg-turbo work too), from a frame callback as the
// browser wants. It says on the console what it did; cube_test checks that
// and the picture.
#include <emscripten.h>
#include <irrlicht.h>

#include <cstdio>
#include <vector>

using namespace irr;

namespace
{

// The clear colour, which the test expects in the picture's corners.
const video::SColor Background(255, 30, 40, 110);
const core::dimension2d<u32> CanvasSize(640, 480);
const u32 FramesToReport = 30;

struct SCubeApp
{
	IrrlichtDevice* Device = nullptr;
	u32 Frames = 0;
};

// A 64x64 checkerboard of red, yellow, green and white squares of 16 pixels.
video::IImage* makeChecker(video::IVideoDriver* driver)
{
	const video::SColor colours[4] = {video::SColor(255, 220, 40, 40), video::SColor(255, 230, 200, 40),
		video::SColor(255, 40, 180, 70), video::SColor(255, 240, 240, 240)};
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(64, 64));
	for (u32 y = 0; y < 64; ++y)
		for (u32 x = 0; x < 64; ++x)
			image->setPixel(x, y, colours[(x / 16 + 2 * (y / 16)) % 4]);
	return image;
}

// Encodes the image into memory with the codec the name's extension picks and
// decodes it again; null when either way fails.
video::IImage* roundTrip(IrrlichtDevice* device, video::IImage* image, const char* name)
{
	video::IVideoDriver* driver = device->getVideoDriver();
	io::IFileSystem* files = device->getFileSystem();
	std::vector<u8> buffer(64 * 64 * 4 + 4096);
	io::IWriteFile* out = files->createMemoryWriteFile(buffer.data(), static_cast<s32>(buffer.size()), name, false);
	const bool written = driver->writeImageToFile(image, out, 90);
	const long bytes = out->getPos();
	out->drop();
	if (!written || bytes <= 0)
	{
		std::printf("cube: could not encode %s\n", name);
		return nullptr;
	}
	io::IReadFile* in = files->createMemoryReadFile(buffer.data(), static_cast<s32>(bytes), name, false);
	video::IImage* decoded = driver->createImageFromFile(in);
	in->drop();
	if (!decoded)
	{
		std::printf("cube: could not decode %s\n", name);
		return nullptr;
	}
	std::printf("cube: %s %ld bytes, decoded %ux%u\n", name, bytes, decoded->getDimension().Width,
		decoded->getDimension().Height);
	return decoded;
}

void addCube(scene::ISceneManager* scene, video::ITexture* texture, f32 x)
{
	scene::ISceneNode* cube =
		scene->addCubeSceneNode(10.0f, nullptr, -1, core::vector3df(x, 0, 0), core::vector3df(30, 40, 0));
	cube->setMaterialFlag(video::EMF_LIGHTING, false);
	cube->setMaterialTexture(0, texture);
}

void frame(void* arg)
{
	auto* app = static_cast<SCubeApp*>(arg);
	if (!app->Device->run())
	{
		emscripten_cancel_main_loop();
		return;
	}
	video::IVideoDriver* driver = app->Device->getVideoDriver();
	driver->beginScene(true, true, Background);
	app->Device->getSceneManager()->drawAll();
	driver->endScene();
	if (++app->Frames == FramesToReport)
		std::printf("cube: %u frames drawn by %s\n", app->Frames, core::stringc(driver->getName()).c_str());
}

} // namespace

int main()
{
	SIrrlichtCreationParameters params;
	params.DriverType = video::EDT_BURNINGSVIDEO;
	params.WindowSize = CanvasSize;
	params.Bits = 32;
	static SCubeApp app;
	app.Device = createDeviceEx(params);
	if (!app.Device)
	{
		std::printf("cube: no device\n");
		return 1;
	}
	app.Device->setWindowCaption(L"Tandril web cube");
	video::IVideoDriver* driver = app.Device->getVideoDriver();
	scene::ISceneManager* scene = app.Device->getSceneManager();

	video::IImage* checker = makeChecker(driver);
	video::IImage* viaPng = roundTrip(app.Device, checker, "checker.png");
	video::IImage* viaJpeg = roundTrip(app.Device, checker, "checker.jpg");
	checker->drop();
	if (!viaPng || !viaJpeg)
		return 1;
	addCube(scene, driver->addTexture("checker.png", viaPng), -8);
	addCube(scene, driver->addTexture("checker.jpg", viaJpeg), 8);
	viaPng->drop();
	viaJpeg->drop();
	scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, -28), core::vector3df(0, 0, 0));

	// The browser calls frame once per display refresh; main returns to it.
	emscripten_set_main_loop_arg(frame, &app, 0, 1);
	return 0;
}
