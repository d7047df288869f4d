#pragma once

#include <memory>

class tFont;

// The fonts the disc is lettered in, all of them "Arial" (Liberation Sans), made once.
class tDemoFonts {
 public:
  // False when the machine has no such face.
  bool Make();

  const tFont& Title() const { return *m_pTitle; }        // the magazine's name
  const tFont& Heading() const { return *m_pHeading; }    // a page picture's title
  const tFont& Subtitle() const { return *m_pSubtitle; }  // the line under a title
  const tFont& Button() const { return *m_pButton; }      // button labels
  const tFont& Label() const { return *m_pLabel; }        // small bold captions
  const tFont& Small() const { return *m_pSmall; }        // small plain text
  const tFont& Brand() const { return *m_pBrand; }        // the publisher's name
  const tFont& Huge() const { return *m_pHuge; }          // the issue number

 private:
  std::shared_ptr<tFont> m_pTitle;
  std::shared_ptr<tFont> m_pHeading;
  std::shared_ptr<tFont> m_pSubtitle;
  std::shared_ptr<tFont> m_pButton;
  std::shared_ptr<tFont> m_pLabel;
  std::shared_ptr<tFont> m_pSmall;
  std::shared_ptr<tFont> m_pBrand;
  std::shared_ptr<tFont> m_pHuge;
};
