// The installer's face on Windows: a plain Win32 window with one label while
// it works, and a message box for whatever the run reports.
#include <algorithm>
#include <functional>
#include <sstream>

#include "platform/installer_face.h"
#include "platform/windows_text.h"

namespace brevanto {
namespace {

// Collects what a stream receives and hands the text on at every flush: the
// waiting window appears when its label is written, before any work starts.
class FlushingBuffer : public std::stringbuf {
 public:
  explicit FlushingBuffer(std::function<void(const std::string&)> on_flush)
      : on_flush_(std::move(on_flush)) {}

 protected:
  int sync() override {
    on_flush_(str());
    return 0;
  }

 private:
  std::function<void(const std::string&)> on_flush_;
};

// The executable's name without its folder and ".exe": the title of the
// window and the caption of the message box.
std::wstring program_title() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring title(path);
  title = title.substr(title.find_last_of(L"\\/") + 1);
  const size_t dot = title.rfind(L'.');
  return dot == std::wstring::npos || dot == 0 ? title : title.substr(0, dot);
}

std::string without_line_end(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The system's one form: a client area of 280 x 179 pixels, and its one label
// at (64, 64), 177 x 53 pixels, in "MS Sans Serif", 24 point, bold.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HWND create_form(const std::wstring& title) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW form_class{};
  form_class.lpfnWndProc = DefWindowProcW;
  form_class.hInstance = instance;
  form_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
  form_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form_class.lpszClassName = L"BrevantoForm1";
  RegisterClassW(&form_class);
  RECT frame{0, 0, 280, 179};
  AdjustWindowRect(&frame, kFormStyle, FALSE);
  return CreateWindowExW(0, form_class.lpszClassName, title.c_str(), kFormStyle, CW_USEDEFAULT,
                         CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                         nullptr, instance, nullptr);
}

HFONT label_font(HWND form) {
  HDC dc = GetDC(form);
  const int height = -MulDiv(24, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(form, dc);
  return CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// The label's width: 177 pixels, or as much as its text needs in the font the
// system put in place of "MS Sans Serif", up to the form's right edge.
int label_width(HWND form, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(form);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(form, dc);
  return std::clamp(static_cast<int>(size.cx), 177, 280 - 64);
}

}  // namespace

struct InstallerFace::Parts {
  std::wstring title = program_title();
  HWND form = nullptr;
  HFONT font = nullptr;
  FlushingBuffer out_buffer{[this](const std::string& text) { show_waiting_window(text); }};
  // A notice flushed before the work starts (the run waits for another one)
  // puts the waiting window up at once.
  FlushingBuffer err_buffer{[this](const std::string&) { show_waiting(console); }};
  std::ostream out{&out_buffer};
  std::ostream err{&err_buffer};
  Console console{out, err};

  // Shown without waiting and drawn at once; from then on nothing services
  // it until the message box or the end of the program. Without a display
  // the run goes on without a window.
  void show_waiting_window(const std::string& text) {
    const std::string label = without_line_end(text);
    if (form != nullptr || label.empty()) return;
    form = create_form(title);
    if (form == nullptr) return;
    font = label_font(form);
    const std::wstring caption = widen(label);
    HWND label_window = CreateWindowExW(
        0, L"STATIC", caption.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 64, 64,
        label_width(form, font, caption), 53, form, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(form, SW_SHOWNORMAL);
    RedrawWindow(form, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
};

InstallerFace::InstallerFace() : parts_(std::make_unique<Parts>()) {}

InstallerFace::~InstallerFace() {
  if (parts_->form != nullptr) DestroyWindow(parts_->form);
  if (parts_->font != nullptr) DeleteObject(parts_->font);
}

Console& InstallerFace::console() {
  return parts_->console;
}

void InstallerFace::finish(int exit_status) {
  const std::string text = without_line_end(parts_->err_buffer.str());
  if (exit_status == 0 || text.empty()) return;
  // Modal to the waiting window, one OK button; the program ends once the
  // user has closed it.
  MessageBoxW(parts_->form, widen(text).c_str(), parts_->title.c_str(), MB_OK | MB_SETFOREGROUND);
  parts_->err_buffer.str("");
}

}  // namespace brevanto
