// The pointer, the wheel and the keys.
#include "app/Globals.h"
#include "app/tMainFrame.h"
#include "app/tRegistry.h"
#include "platform/VirtualKeys.h"
#include "render/tButtonState.h"

void tMainFrame::OnLButtonDown(tPoint point) {
  if (!m_Ready) {
    return;
  }
  // A press cuts a playing video short and then acts on what lies under the pointer.
  StopVideo();
  tSurface& surface = ClientSurface();
  for (tBitmapClickButton& button : m_PageButtons) {
    button.SetTarget(&surface);
    button.OnPress(point);
  }
  m_ExitButton.SetTarget(&surface);
  m_ExitButton.OnPress(point);
  m_SoundButton.SetTarget(&surface);
  if (m_SoundButton.OnPress(point)) {
    ToggleSound();
  }
  m_LogoButton.SetTarget(&surface);
  m_LogoButton.OnPress(point);
  int32_t hit = m_ItemList.OnPress(point, surface);
  if (m_ItemList.m_Selected == -1) {
    WipeItemPicture(surface);
    m_PageButtons[kInstall].SetState(Disabled, true);
    m_PageButtons[kRun].SetState(Disabled, true);
  } else if (hit != -1) {
    AcceptSelectedItem(surface);
  }
  // The magazine's logo is its web link, wherever the press went before.
  if (MagazineLogoRect().Contains(point)) {
    m_pSoundLink->PlayFrom(0);
    OpenWithShell("", kMagazineSite, Open);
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
    AskItemPassword();
    if (!m_Unlocked) {
      m_ItemList.m_Selected = -1;
      return;
    }
  }
  if (!item.m_Image.empty()) {
    m_ItemPicture.Load(m_Platform, item.m_Image);
    m_ItemPicture.Draw(surface, g_ItemPictureRect);
  } else {
    WipeItemPicture(surface);
  }
  SetItemButtons(item, true);
  if (!item.m_Target.empty()) {
    ShowPage(item.m_Target);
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
  tBitmapClickButton& navigate = m_PageButtons[kNavigate];
  navigate.SetTarget(&surface);
  if (navigate.OnRelease(point) && m_ItemList.m_pPage != nullptr &&
      !m_ItemList.m_pPage->m_NavigationTarget.empty()) {
    // A copy: showing the page changes what the reference would point into.
    std::string target = m_ItemList.m_pPage->m_NavigationTarget;
    ShowPage(target);
  }
  for (size_t i : {kInstall, kRun}) {
    m_PageButtons[i].SetTarget(&surface);
    if (m_PageButtons[i].OnRelease(point)) {
      StartSelectedItem(i == kInstall);
    }
  }
  m_ExitButton.SetTarget(&surface);
  if (m_ExitButton.OnRelease(point)) {
    m_PlayExtro = true;
    m_pWindow->PostClose();
  }
  m_SoundButton.SetTarget(&surface);
  m_SoundButton.OnRelease(point);
  m_LogoButton.SetTarget(&surface);
  if (m_LogoButton.OnRelease(point)) {
    OpenWithShell("", kPublisherSite, Open);
  }
}

void tMainFrame::StartSelectedItem(bool install) {
  if (m_ItemList.m_pPage == nullptr || m_ItemList.m_Selected == -1) {
    return;
  }
  const tPageItem& item = *m_ItemList.m_pPage->m_Items[m_ItemList.m_Selected];
  // Copies: starting the item may drop the selection they come from.
  std::string path = install ? item.m_Install : item.m_Run;
  tMenuMode mode = install ? item.m_MenuInstall : item.m_MenuRun;
  if (!path.empty()) {
    StartItem(DirectoryOf(path), FileNameOf(path), mode);
  }
}

void tMainFrame::OnMouseMove(tPoint point) {
  if (!m_Ready) {
    return;
  }
  tSurface& surface = ClientSurface();
  for (tBitmapClickButton& button : m_PageButtons) {
    button.SetTarget(&surface);
    button.OnMove(point);
  }
  m_ExitButton.SetTarget(&surface);
  m_ExitButton.OnMove(point);
  m_SoundButton.SetTarget(&surface);
  m_SoundButton.OnMove(point);
  m_LogoButton.SetTarget(&surface);
  m_LogoButton.OnMove(point);
  if (m_ItemList.m_pPage != nullptr) {
    m_ItemList.OnMove(point, surface);
  }
  DrawInfoText(surface);
  SetCursorFor(point);
}

tRect tMainFrame::MagazineLogoRect() const {
  int32_t frameHeight =
      m_KdAnim.m_FrameCount > 0 ? m_KdAnim.GetHeight() / m_KdAnim.m_FrameCount : 0;
  return {m_KdAnim.m_X, m_KdAnim.m_Y, m_KdAnim.m_X + m_KdAnim.GetWidth(),
          m_KdAnim.m_Y + frameHeight};
}

void tMainFrame::SetCursorFor(tPoint point) {
  bool overLink = MagazineLogoRect().Contains(point) || m_LogoButton.HitTest(point);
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
