#pragma once
// The balloons on the headless port: a stand-in for the main window that records the balloon
// events, a small animation document with the balloons' effects, a solid picture for every image
// the balloons load, and helpers to find and aim at their windows.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "balloonparts/BalloonServices.h"
#include "balloons/CBalloon.h"
#include "platform/headless/HeadlessPort.h"
#include "platform/headless/VirtualTimeHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "platform/posix/SpngDecoder.h"
#include "services/ResourceRegistry.h"
#include "support/PngFixture.h"
#include "text/Literals.h"
#include "window/Messages.h"

namespace balloontest {

// "あ" in code page 932, and a title of `times` copies of a piece: what the balloons lay out.
inline const std::string kA = "\x82\xa0";
inline std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Frame times just under the balloon clock's 100 ms: a frame is due only once more than its time
// has passed, and the virtual clock ticks exactly, so each tick then shows the next frame.
inline const char* const kAnimations = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <Animation type="WAIT" loop="TRUE"><Item><FileName>wait</FileName><Duration>1000</Duration></Item></Animation>
  <Animation type="BALLOON" loop="FALSE"><Item><FileName>ふきだし</FileName><Duration>0</Duration></Item></Animation>
  <Animation type="SLEEPBALLOON" loop="FALSE">
    <Item><FileName>puff1</FileName><Duration>90</Duration></Item>
    <Item><FileName>puff2</FileName><Duration>90</Duration></Item>
  </Animation>
  <Animation type="SLEEPBALLOON2" loop="FALSE">
    <Item><FileName>puff2</FileName><Duration>90</Duration></Item>
    <Item><FileName>puff1</FileName><Duration>90</Duration></Item>
  </Animation>
  <Animation type="ERASEBALLOON" loop="FALSE">
    <Item><FileName>erase1</FileName><Duration>90</Duration></Item>
    <Item><FileName>erase2</FileName><Duration>90</Duration></Item>
    <Item><FileName>erase3</FileName><Duration>90</Duration></Item>
    <Item><FileName>erase4</FileName><Duration>90</Duration></Item>
    <Item><FileName>erase5</FileName><Duration>90</Duration></Item>
  </Animation>
</Skin>)";

// What the main window does with balloon events here: it records them, and destroys the
// balloon on the codes after which the real one does.
class MascotStandIn : public Window {
 public:
  using Window::Window;
  std::vector<int> events;
  std::function<void(int)> onEvent;

 protected:
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override {
    if (msg != UM_BALLOON_EVENT) return Window::OnUserMessage(msg, w, l);
    events.push_back(static_cast<int>(w));
    if (onEvent) onEvent(static_cast<int>(w));
    return 0;
  }
};

// A client whose answer the test sets; the real client is used where the bytes on the wire
// matter.
// Sends through whichever client the test points `http` at.
class ForwardingHttp final : public HttpClient {
 public:
  explicit ForwardingHttp(HttpClient*& target) : target_(target) {}
  HttpResponse Send(const HttpRequest& request) override { return target_->Send(request); }

 private:
  HttpClient*& target_;
};

class ScriptedHttp final : public HttpClient {
 public:
  HttpResponse Send(const HttpRequest& request) override {
    sent.push_back(request);
    return reply;
  }
  std::vector<HttpRequest> sent;
  HttpResponse reply{true, 200, "", 0, "", {}, {}, {}};
};

class BalloonFixture : public ::testing::Test {
 public:
  static constexpr Rect kMascot{1600, 850, 1900, 1060};

  BalloonFixture() {
    registry.Add("XML", "AnimaXML",
                 {reinterpret_cast<const std::uint8_t*>(kAnimations),
                  std::char_traits<char>::length(kAnimations)});
    for (std::string_view name :
         {literals::kImageBalloon, literals::kImageBalloonTop, literals::kImageBalloonMiddle,
          literals::kImageBalloonBottom, literals::kImageCloudTop, literals::kImageCloudMiddle,
          literals::kImageCloudBottom, literals::kImageDatePlate, literals::kImageCloseButton,
          literals::kImageLeftButton, literals::kImageRightButton, literals::kImageAnswerFrame,
          literals::kImageSendButton, literals::kImageTweetButton}) {
      AddImage(std::string(name));
    }
    for (const char* name :
         {"wait", "puff1", "puff2", "erase1", "erase2", "erase3", "erase4", "erase5"}) {
      AddImage(name);
    }
    mascot.Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true);
    mascot.MoveWindow(kMascot.left, kMascot.top, kMascot.Width(), kMascot.Height());
  }

  // The answer post goes through `http` as it is when the post starts, and its response comes
  // back through the port's queue, as on the desktop.
  BalloonServices Services() {
    return BalloonServices{SkinServices{registry, png, xml, codepage, port.GetClock()}, asyncHttp,
                           answerUrl};
  }

  CBalloon& Open(int kind, std::vector<const FeedItem*> items, int page = 0) {
    services = std::make_unique<BalloonServices>(Services());
    balloon =
        std::make_unique<CBalloon>(port, *services, page, kind, mascot.Handle(), std::move(items));
    EXPECT_TRUE(balloon->Open());
    return *balloon;
  }

  const HeadlessWindow& Rec(WindowHandle handle) const {
    const HeadlessWindow* rec = port.Find(handle);
    if (rec == nullptr) throw std::runtime_error("no such window");
    return *rec;
  }
  Rect RectOf(const Window& window) const { return port.WindowRect(window.Handle()); }
  std::string TextOf(const Window& window) const {
    const auto& text = Rec(window.Handle()).text;
    return text ? text->text : "<none>";
  }
  // The live windows owned by `owner`, in creation order.
  std::vector<WindowHandle> OwnedBy(WindowHandle owner) const {
    std::vector<WindowHandle> owned;
    for (WindowHandle h : port.Windows()) {
      if (port.OwnerOf(h) == owner) owned.push_back(h);
    }
    return owned;
  }
  static Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void ClickAt(const Rect& r) { port.Click(MouseButton::kLeft, Centre(r)); }

  HeadlessPort port;
  MapResourceRegistry registry;
  std::deque<std::vector<std::uint8_t>> images;
  SpngDecoder png;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  ScriptedHttp scripted;
  HttpClient* http = &scripted;
  ForwardingHttp forwarding{http};
  VirtualTimeHttpClient asyncHttp{port, forwarding};
  std::string answerUrl = "http://127.0.0.1:9/02/widjet/rss.php";
  MascotStandIn mascot{port};
  std::unique_ptr<BalloonServices> services;
  std::unique_ptr<CBalloon> balloon;

 private:
  void AddImage(std::string name) {
    images.push_back(fixture::SolidPng(4, 4, {200, 200, 200, 255}));
    registry.Add("PNG", std::move(name), images.back());
  }
};

}  // namespace balloontest
