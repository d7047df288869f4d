#include "app/tMainFrame.h"

#include "app/tRegistry.h"
#include "catalogue/Catalogue.h"
#include "media/SoundDevice.h"
#include "platform/VirtualKeys.h"
#include "render/ScreenTable.h"
#include "render/tButtonState.h"
#include "resources/Resources.h"

namespace {

constexpr char kCataloguePath[] = "_kd_data\\pages.dat";
constexpr char kBackgroundPath[] = "_kd_data\\main.bmp";
constexpr char kFarewellPath[] = "_KD_Data\\extro.wav";
constexpr tColorRef kBlack = MakeColorRef(0, 0, 0);

// Where each image button stands and which strip it starts with.
struct tButtonAsset {
  const char* m_pPath;
  tPoint m_Position;
};
constexpr tButtonAsset kPageButtonAssets[3] = {{"_kd_data\\but_back.bmp", kPageButtonPositions[0]},
                                               {"_kd_data\\but_inst.bmp", kPageButtonPositions[1]},
                                               {"_kd_data\\but_strt.bmp", kPageButtonPositions[2]}};
constexpr tButtonAsset kSoundButtonAsset{"_kd_data\\but_snd.bmp", kSoundButtonPosition};
constexpr tButtonAsset kExitButtonAsset{"_kd_data\\but_exit.bmp", kExitButtonPosition};
constexpr tButtonAsset kLogoButtonAsset{"_kd_data\\orvel.bmp", kLogoButtonPosition};

}  // namespace

tMainFrame::tMainFrame(tPlatform& platform, std::optional<std::string> startPage)
    : m_FrameDC(kWidth, kHeight),
      m_Video(platform),
      m_Platform(platform),
      m_StartPage(std::move(startPage)),
      m_VideoArea(platform, m_Video, *this, m_pWindow, m_pSoundTune, m_RestartTune),
      m_Navigation(platform, m_pWindow, m_FrameDC, m_Palette, m_ItemList, m_Background,
                   m_PagePicture, m_ItemPicture, m_PageButtons, m_pSoundClick, m_pSoundTune,
                   m_VideoArea),
      m_ItemActions(platform, m_pWindow, m_Palette, m_ItemList, m_PageButtons, m_Navigation,
                    m_VideoArea, m_pSoundBadPass, m_Unlocked, m_ExitDirectory, m_ExitCommand),
      m_Animations(platform, m_Anim03, m_Anim04, m_Matrix1, m_Matrix2, m_KdAnim),
      m_InfoTextArea(platform, m_pWindow, m_InfoText, m_ItemList, m_Background, m_Palette) {}

tMainFrame::~tMainFrame() = default;

tRect tMainFrame::CentredRect() const {
  // Integer halves that drop the fraction toward zero: negative on a smaller screen.
  tPoint screen = m_Platform.ScreenSize();
  int32_t x = (screen.x - kWidth) / 2;
  int32_t y = (screen.y - kHeight) / 2;
  return {x, y, x + kWidth, y + kHeight};
}

bool tMainFrame::Create() {
  m_pWindow = m_Platform.CreateMainWindow(g_AppTitle, CentredRect(), *this);
  if (!m_pWindow) {
    return false;
  }
  // The window has no cursor, client edge or double clicks of its own: the pointer shape is
  // set by the menu and a quick second click arrives as a plain press.
  m_Platform.SetFontSmoothing(true);
  LoadPages(m_Platform, kCataloguePath);
  InitSoundDevice(m_Platform);
  m_HandCursor = true;
  m_pWindow->SetCursor(tCursorShape::Arrow);
  LoadSounds();
  m_ItemList.Create(m_Platform, m_FrameDC, &m_Background, &m_Palette, m_pSoundClick.get(),
                    kItemListArea);
  m_Background.Load(m_Platform, kBackgroundPath);
  m_InfoText.Forget();
  m_Palette.CreateFromDib(m_Background);
  SetUpButtons();
  m_Animations.Load();
  m_pWindow->SetVideoWindow(&m_Video.VideoWindow());
  m_Ready = true;
  m_pWindow->Show();
  m_pWindow->UpdateWindow();
  ReadSoundSetting();
  m_pWindow->SetTimer(kAnimationTimer, kAnimationPeriodMs);
  m_Navigation.StartFirstPage(m_StartPage, m_SoundButton.GetState() == Normal);
  return true;
}

std::unique_ptr<tSound> tMainFrame::LoadSound(const char* path) {
  auto sound = std::make_unique<tSound>();
  try {
    sound->Load(m_Platform, path);
  } catch (const tSound::tDSoundError&) {
    // The reason is in the log; the menu goes on with this sound silent.
  }
  return sound;
}

void tMainFrame::LoadSounds() {
  m_pSoundClick = LoadSound("_kd_data\\click.wav");
  m_pSoundLink = LoadSound("_kd_data\\link.wav");
  m_pSoundTune = LoadSound("_kd_data\\tune.wav");
  m_pSoundBadPass = LoadSound("_kd_data\\badpass.wav");
}

void tMainFrame::SetUpButtons() {
  for (size_t i = 0; i < m_PageButtons.size(); ++i) {
    tBitmapClickButton& button = m_PageButtons[i];
    button.LoadStrip(m_Platform, kPageButtonAssets[i].m_pPath);
    button.SetPosition(kPageButtonAssets[i].m_Position.x, kPageButtonAssets[i].m_Position.y);
    button.SetClickSound(m_pSoundClick.get());
    button.SetState(Disabled);
  }
  m_SoundButton.LoadStrip(m_Platform, kSoundButtonAsset.m_pPath);
  m_SoundButton.SetPosition(kSoundButtonAsset.m_Position.x, kSoundButtonAsset.m_Position.y);
  m_SoundButton.SetClickSound(m_pSoundClick.get());
  m_ExitButton.LoadStrip(m_Platform, kExitButtonAsset.m_pPath);
  m_ExitButton.SetPosition(kExitButtonAsset.m_Position.x, kExitButtonAsset.m_Position.y);
  m_ExitButton.SetClickSound(m_pSoundClick.get());
  m_LogoButton.LoadStrip(m_Platform, kLogoButtonAsset.m_pPath);
  m_LogoButton.SetPosition(kLogoButtonAsset.m_Position.x, kLogoButtonAsset.m_Position.y);
  m_LogoButton.SetClickSound(m_pSoundLink.get());
}

void tMainFrame::ReadSoundSetting() {
  tRegistry registry(m_Platform.Settings());
  registry.SetMainKey(kSoundKeyPath);
  uint32_t sound = 0;
  bool read = registry.ReadValue(kSoundValueName, sound);
  tSurface& surface = ClientSurface();
  // Only a stored 0 switches the sound off; anything else, or nothing, leaves it on.
  m_SoundButton.SetState(read && sound == 0 ? Pressed : Normal, surface);
}

void tMainFrame::PreparePalette(tSurface& surface) {
  surface.SelectPalette(&m_Palette);
  surface.RealizePalette();
}

tSurface& tMainFrame::ClientSurface() {
  tSurface& surface = m_pWindow->ClientSurface();
  PreparePalette(surface);
  return surface;
}

void tMainFrame::DrawButtons(tSurface& surface) {
  for (tBitmapClickButton& button : m_PageButtons) {
    button.Draw(surface);
  }
  m_ExitButton.Draw(surface);
  m_SoundButton.Draw(surface);
  m_LogoButton.Draw(surface);
}

bool tMainFrame::BackgroundCoversFrame() const {
  return m_Background.Block() != nullptr && m_Background.GetWidth() >= kWidth &&
         m_Background.GetHeight() >= kHeight;
}

void tMainFrame::ComposeFrame() {
  PreparePalette(m_FrameDC);
  m_Background.Draw(m_FrameDC, 0, 0);
  DrawButtons(m_FrameDC);
  if (const tPage* page = m_ItemList.m_pPage) {
    if (!page->m_Image.empty()) {
      m_PagePicture.Draw(m_FrameDC, kPagePictureTopRight.x - m_PagePicture.GetWidth(),
                         kPagePictureTopRight.y);
    }
    m_ItemList.Draw(m_FrameDC, -1);
  }
  const tPageItem* selected = m_ItemList.m_pPage != nullptr && m_ItemList.m_Selected >= 0
                                  ? m_ItemList.m_pPage->m_Items[m_ItemList.m_Selected].get()
                                  : nullptr;
  if (selected != nullptr && !selected->m_Image.empty()) {
    // Stretched into its area, as a press draws it, whatever size the picture has.
    m_ItemPicture.Draw(m_FrameDC, g_ItemPictureRect);
  } else {
    m_Navigation.WipeItemPicture(m_FrameDC);
  }
  m_InfoTextArea.DrawInfoText(m_FrameDC);
  m_KdAnim.DrawCurrentFrame(m_FrameDC);
}

void tMainFrame::OnPaint() {
  if (!m_Ready) {
    return;
  }
  tSurface& surface = ClientSurface();
  ComposeFrame();
  // The frame goes to the window in one piece. When the next composition will cover the whole
  // frame anyway, the frame and the client area trade their pixels instead of copying them: the
  // window shows the same picture, and what the frame is left holding is drawn over unseen.
  if (!BackgroundCoversFrame() || !surface.TradePixels(m_FrameDC)) {
    surface.Copy({0, 0, kWidth, kHeight}, m_FrameDC, 0, 0);
  }
}

uint32_t tMainFrame::OnQueryNewPalette() {
  PreparePalette(m_FrameDC);
  uint32_t changed = m_FrameDC.RealizePalette();
  if (changed > 0 && m_pWindow) {
    m_pWindow->Invalidate();
  }
  return changed;
}

void tMainFrame::OnPaletteChanged(bool changedByThisWindow) {
  if (!changedByThisWindow) {
    OnQueryNewPalette();
  }
}

void tMainFrame::OnClose() {
  tSurface& surface = ClientSurface();
  surface.Fill({0, 0, kWidth, kHeight}, kBlack);
  m_pWindow->Hide();
  DestroyWindow();
}

void tMainFrame::OnEndSession() {
  // The close sequence as ever, without what a start or the exit button left for its end.
  m_ExitDirectory.clear();
  m_ExitCommand.clear();
  m_PlayExtro = false;
  OnClose();
}

bool tMainFrame::DestroyWindow() {
  m_pWindow->KillTimer(kAnimationTimer);
  m_pSoundClick.reset();
  m_pSoundLink.reset();
  m_pSoundTune.reset();
  m_pSoundBadPass.reset();
  ReleaseSoundDevice();
  m_ItemList.SetPage(nullptr);
  FreePages();
  m_HandCursor = false;
  // The command left by a start through the launcher runs now that the menu is gone.
  if (!m_ExitDirectory.empty()) {
    m_Platform.SetCurrentDirectory(m_ExitDirectory);
  }
  if (!m_ExitCommand.empty()) {
    m_Platform.WinExec(m_ExitCommand);
  }
  if (m_PlayExtro) {
    m_Platform.PlaySoundFile(kFarewellPath);
  }
  m_pWindow->SetVideoWindow(nullptr);
  m_pWindow->Destroy();
  m_Destroyed = true;
  return true;
}

void tMainFrame::OnLButtonDown(tPoint point) {
  if (!m_Ready) {
    return;
  }
  // A press cuts a playing video short and then acts on what lies under the pointer.
  m_VideoArea.StopVideo();
  tSurface& surface = ClientSurface();
  for (tBitmapClickButton& button : m_PageButtons) {
    button.OnPress(point, surface);
  }
  m_ExitButton.OnPress(point, surface);
  if (m_SoundButton.OnPress(point, surface)) {
    ToggleSound();
  }
  m_LogoButton.OnPress(point, surface);
  tItemList::tPress press = m_ItemList.OnPress(point, surface);
  if (press.m_Selected == tItemList::kNoItem) {
    m_Navigation.WipeItemPicture(surface);
    m_PageButtons[tPageNavigation::kInstall].SetState(Disabled, surface);
    m_PageButtons[tPageNavigation::kRun].SetState(Disabled, surface);
  } else if (press.m_Item != tItemList::kNoItem) {
    AcceptSelectedItem(surface);
  }
  // The magazine's logo is its web link, wherever the press went before.
  if (m_Animations.MagazineLogoRect().Contains(point)) {
    m_pSoundLink->PlayFrom(0);
    m_ItemActions.OpenWithShell("", kMagazineSite, Open);
  }
}

void tMainFrame::ToggleSound() {
  // A latched switch means sound off.
  uint32_t value = 1;
  if (m_SoundButton.GetState() == Pressed) {
    m_pSoundTune->Stop();
    value = 0;
  } else {
    m_pSoundTune->PlayLooping();
  }
  tRegistry registry(m_Platform.Settings());
  registry.SetMainKey(kSoundKeyPath);
  registry.WriteValue(kSoundValueName, value);
}

void tMainFrame::AcceptSelectedItem(tSurface& surface) {
  const tPageItem& item = *m_ItemList.m_pPage->m_Items[m_ItemList.m_Selected];
  // A protected item asks its question until one question has been answered right; a wrong
  // answer drops the selection and leaves the screen as it was.
  if (!item.m_Password.empty() && !m_Unlocked) {
    m_ItemActions.AskItemPassword();
    if (!m_Unlocked) {
      m_ItemList.m_Selected = -1;
      return;
    }
  }
  if (!item.m_Image.empty()) {
    m_ItemPicture.Load(m_Platform, item.m_Image);
    m_ItemPicture.Draw(surface, g_ItemPictureRect);
  } else {
    m_Navigation.WipeItemPicture(surface);
  }
  m_Navigation.SetItemButtons(item, surface);
  if (!item.m_Target.empty()) {
    m_Navigation.ShowPage(item.m_Target);
  }
}

void tMainFrame::OnLButtonUp(tPoint point) {
  if (!m_pWindow) {
    return;
  }
  tSurface& surface = ClientSurface();
  ReleaseButtons(point, surface);
  m_ItemList.OnRelease(point, surface);
}

void tMainFrame::ReleaseButtons(tPoint point, tSurface& surface) {
  tBitmapClickButton& navigate = m_PageButtons[tPageNavigation::kNavigate];
  if (navigate.OnRelease(point, surface) && m_ItemList.m_pPage != nullptr &&
      !m_ItemList.m_pPage->m_NavigationTarget.empty()) {
    // A copy: showing the page changes what the reference would point into.
    std::string target = m_ItemList.m_pPage->m_NavigationTarget;
    m_Navigation.ShowPage(target);
  }
  for (size_t i : {tPageNavigation::kInstall, tPageNavigation::kRun}) {
    if (m_PageButtons[i].OnRelease(point, surface)) {
      m_ItemActions.StartSelectedItem(i == tPageNavigation::kInstall);
    }
  }
  if (m_ExitButton.OnRelease(point, surface)) {
    m_PlayExtro = true;
    m_pWindow->PostClose();
  }
  m_SoundButton.OnRelease(point, surface);
  if (m_LogoButton.OnRelease(point, surface)) {
    m_ItemActions.OpenWithShell("", kPublisherSite, Open);
  }
}

void tMainFrame::OnMouseMove(tPoint point) {
  if (!m_Ready) {
    return;
  }
  tSurface& surface = ClientSurface();
  for (tBitmapClickButton& button : m_PageButtons) {
    button.OnMove(point, surface);
  }
  m_ExitButton.OnMove(point, surface);
  m_SoundButton.OnMove(point, surface);
  m_LogoButton.OnMove(point, surface);
  if (m_ItemList.m_pPage != nullptr) {
    m_ItemList.OnMove(point, surface);
  }
  m_InfoTextArea.DrawInfoText(surface);
  SetCursorFor(point);
}

void tMainFrame::SetCursorFor(tPoint point) {
  bool overLink = m_Animations.MagazineLogoRect().Contains(point) || m_LogoButton.HitTest(point);
  m_pWindow->SetCursor(overLink && m_HandCursor ? tCursorShape::Hand : tCursorShape::Arrow);
}

void tMainFrame::OnMouseWheel(int32_t delta, tPoint) {
  if (!m_Ready) {
    return;
  }
  // One row a message, whatever the distance.
  m_ItemList.OnWheel(delta, ClientSurface());
}

void tMainFrame::OnKeyDown(uint32_t virtualKey) {
  if (!m_Ready) {
    return;
  }
  if (virtualKey == kVkEscape) {
    m_pWindow->PostClose();
  }
  m_ItemList.OnKey(virtualKey);
}

void tMainFrame::OnTimer(uint32_t id) {
  if (!m_Ready || id != kAnimationTimer) {
    return;
  }
  tSurface& surface = ClientSurface();
  if (m_ItemList.m_pPage != nullptr) {
    m_ItemList.OnTimer(surface);
  }
  m_InfoTextArea.DrawInfoText(surface);
  m_Animations.Animate(surface);
}

void tMainFrame::OnVideoNotify(uint32_t deviceId) {
  m_VideoArea.OnVideoNotify(deviceId);
}

void tMainFrame::PostVideoNotify(uint32_t deviceId) {
  if (m_pWindow) {
    m_pWindow->PostVideoNotify(deviceId);
  }
}

void tMainFrame::OnIdle() {
  m_Video.Update();
}
