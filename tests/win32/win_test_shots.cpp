// Screenshots, pumping and the working folder of the Win32 tests; the only part of the shared
// set-up the editor's tests link (win_test_support.cpp also loads the game's data).
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tests/win32/win_test_support.h"

// Takes pixels from the screen, a window or a bitmap resource and puts them in forms the tests can
// compare. SaveWindowShot passes the window's frame to SaveScreenArea, which writes the file that
// ReadShot turns back into a Shot. The two rectangle functions move client or control positions
// into that frame's coordinates, so that they index the same Shot. Pictures in memory share one
// layout, top row first with the high byte clear, which lets CountPictureMatches compare pixels
// with a plain ==.
std::string CurrentFolder() {
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  return folder;
}

// A variable that is set but empty counts as unset. The folder is not created here, so it must
// exist before a shot is saved into it.
std::string ShotPath(const char* name) {
  const char* dir = getenv("TAV_SHOT_DIR");
  return std::string(dir && *dir ? dir : CurrentFolder().c_str()) + "\\" + name;
}

void SaveScreenArea(const char* path, int left, int top, int width, int height) {
  // Wine keeps what the windows painted back from the screen until a thread of the program looks
  // for messages and finds none; this look (it takes none) puts it there, so that the shot shows
  // what was painted before it, without a wait.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height makes the rows run from the bottom up, in memory and so in the file;
  // ReadShot turns them over again.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
  // GDI may still hold the copy in its batch, and `bits` is read directly below, so the batch has
  // to be carried out first.
  GdiFlush();
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of colour and a
  // stride of 16.
  int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + stride * height;
  if (FILE* out = fopen(path, "wb")) {
    fwrite(&file, sizeof file, 1, out);
    fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    fwrite(bits, (size_t)stride * height, 1, out);
    fclose(out);
  }
  // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

std::vector<uint32_t> CaptureWindowPixels(HWND window, int x, int y, int w, int h) {
  // Sends a pending WM_PAINT straight to the window procedure, so the copy below does not read an
  // area still waiting to be drawn.
  UpdateWindow(window);
  GdiFlush();
  std::vector<uint32_t> out((size_t)w * h);
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO info = {};
  // The negative height puts the top row first, and 32 bits a pixel leave no row padding, so
  // `bits` can be read as one run of w * h values.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Without a section the result still has w * h entries, all 0, which reads as black.
  if (section) {
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, dc, x, y, SRCCOPY);
    GdiFlush();
    for (size_t i = 0; i < out.size(); i++) out[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(section);
  }
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return out;
}

void SaveWindowShot(HWND window, const std::string& path) {
  RECT r;
  GetWindowRect(window, &r);
  SaveScreenArea(path.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Shot ReadShot(const std::string& path) {
  Shot shot;
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return shot;
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(in);
  // The two headers take 14 + 40 = 54 bytes, so the fixed offsets read below lie inside the data;
  // byte 28 is the low byte of the bits per pixel.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[28] != 24) return shot;
  auto u32 = [&](size_t at) {
    return (uint32_t)bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24;
  };
  const int width = (int)u32(18), height = (int)u32(22);
  const size_t offset = u32(10), stride = ((size_t)width * 3 + 3) / 4 * 4;
  // A file cut short gives an empty Shot, not a partly filled one.
  if (width <= 0 || height <= 0 || offset + stride * (size_t)height > bytes.size()) return shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize((size_t)width * height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // Row y from the top is stored as row height - 1 - y: with a height of 3, row 0 is read from
      // stored row 2. The bytes of a pixel come as blue, green, red.
      const unsigned char* p = &bytes[offset + (size_t)(height - 1 - y) * stride + (size_t)x * 3];
      shot.pixels[(size_t)y * width + x] = (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    }
  return shot;
}

RECT ClientRectInShot(HWND window, RECT client, HWND shotWindow) {
  RECT frame = {};
  GetWindowRect(shotWindow ? shotWindow : window, &frame);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  // With the frame at (100, 100) and the client origin at (108, 131) on the screen, the shift is
  // (8, 31), and a client point (10, 10) lies at (18, 41) in the shot.
  const int dx = origin.x - frame.left, dy = origin.y - frame.top;
  return RECT{client.left + dx, client.top + dy, client.right + dx, client.bottom + dy};
}

RECT ControlRectInShot(HWND window, int id) {
  HWND control = GetDlgItem(window, id);
  RECT frame = {}, r = {};
  if (!control) return r;
  GetWindowRect(window, &frame);
  GetWindowRect(control, &r);
  return RECT{r.left - frame.left, r.top - frame.top, r.right - frame.left, r.bottom - frame.top};
}

Shot ReadBitmapResource(int id) {
  Shot picture;
  HBITMAP bitmap = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION);
  if (!bitmap) return picture;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  BITMAPINFO format = {};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> pixels((size_t)info.bmWidth * info.bmHeight);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, (UINT)info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  // The picture is filled only when all rows were converted, so a caller sees a whole picture or
  // an empty one.
  if (rows != info.bmHeight) return picture;
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  picture.width = info.bmWidth;
  picture.height = info.bmHeight;
  picture.pixels = std::move(pixels);
  return picture;
}

int CountPictureMatches(const Shot& shot, int x, int y, const Shot& picture, int sx, int sy, int width, int height) {
  int same = 0;
  for (int v = 0; v < height; v++)
    for (int u = 0; u < width; u++) {
      const int px = sx + u, py = sy + v, qx = x + u, qy = y + v;
      // A pair with either pixel outside its picture is skipped and counts as no match, so the
      // result reaches width * height only when both parts lie fully inside.
      if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
      if (qx < 0 || qy < 0 || qx >= shot.width || qy >= shot.height) continue;
      same += picture.At(px, py) == shot.At(qx, qy);
    }
  return same;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32.
  for (DWORD now = start; now - start < ms; now = GetTickCount()) {
    Pump();
    // Sleeps until a message comes, for 10 ms or the time left if that is shorter: with ms = 25
    // and 18 gone, 7 at most.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - (now - start) < 10 ? ms - (now - start) : 10, QS_ALLINPUT);
  }
  Pump();
}
