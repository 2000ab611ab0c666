// The demo: Star Gatherer, a small whole game on every family of the engine.
//
// A ship flies over a landscape that wraps every 2560 pixels, gathering stars and coins and
// dodging mines and birds. It shows how a game
//   - builds a scrolling, wrapping world with parallax: a still sky (z 480), mountains (z 240),
//     hills (z 120) and the ground (z 0), each layer moving by its share of the view's scroll;
//   - steers a sprite by keys (held arrows, read each frame with IsKeyDown) and by the mouse (the
//     ship flies towards the pointer while the left button is held); the view scrolls once the
//     ship nears an edge, so while it hovers only the sprites are drawn;
//   - makes enemies and pick-ups of four types as animated sprites sharing their sheets, with
//     registered collision pairs, each ending itself through DeleteMe when it hits the ship;
//   - plays sound effects (buttons, pick-ups, hits) and looping music, all paused with the game;
//   - pauses when it loses the foreground, and switches between window and full screen on
//     Alt-Enter (the kernel does it; the game redraws in OnRestore);
//   - draws its score and texts with the engine's built-in font in text boxes, and builds its
//     title screen and pause menu from buttons, a list box of the best scores, an edit field for
//     the name of a new best score and a slider for the music's volume;
//   - flashes lightning across the sky when the ship is hit, and shows the lives left as a bar;
//   - keeps the best scores, the high score's holder and the volume in the settings (the registry
//     hives);
//   - tells the player through VANTOR::ErrorMessage when a picture is missing, and ends.
//
// Keys: arrows steer, Enter or Space starts, 'p' pauses and resumes, Escape ends the game.
// Run it:   build/release/bin/vantor_demo     (a window where a display exists)
// Headless it plays a recorded session: see README.md.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "vantor/mvmath.h"
#include "vantor/mvmidi.h"
#include "vantor/mvwave.h"
#include "vantor/vantor.h"

namespace {

constexpr unsigned int kEscape = 0x1B;
constexpr unsigned int kEnter = 0x0D;
constexpr unsigned long kWhite = 0xFFFFFF;  // colours are 0x00BBGGRR
constexpr unsigned long kGold = 0x40D0FF;
constexpr unsigned long kPale = 0xF0E0D0;
constexpr unsigned long kListBack = 0x2C1814;
constexpr unsigned long kListRim = 0xE6AA96;
constexpr unsigned long kLivesColour = 0x3050F0;

// The landscape: each layer's pieces fill the wrap width times the layer's share exactly.
constexpr unsigned int kWrapWidth = 2560;
constexpr int kPieceWidth = 640;
struct Layer {
  const char* picture;
  int z;
  int y;
  int pieces;
};
constexpr Layer kLayers[] = {
    {"demo/sky.png", 480, 0, 1},
    {"demo/mountains.png", 240, 220, 2},
    {"demo/hills.png", 120, 300, 3},
    {"demo/ground.png", 0, 400, 4},
};

// The sprites' sheets: columns of one row, every column a step of the animation.
enum Kind { kMine, kBird, kStar, kCoin, kKinds };
struct KindInfo {
  const char* sheet;
  int tiles;
  unsigned int stepMs;
  const char* type;
  bool enemy;
  int points;
};
constexpr KindInfo kKindInfo[kKinds] = {
    {"demo/mine.png", 8, 90, "mine", true, 0},
    {"demo/bird.png", 4, 110, "bird", true, 0},
    {"demo/star.png", 6, 80, "star", false, 10},
    {"demo/coin.png", 8, 70, "coin", false, 25},
};
constexpr char kShipSheet[] = "demo/ship.png";
constexpr int kShipTiles = 4;
constexpr char kShipType[] = "ship";

// The ship flies between the score line and the ground; the view follows it past the bands.
constexpr int kTop = 40;
constexpr int kBottom = 392;
constexpr int kLeftBand = 120;
constexpr int kRightBand = 440;
constexpr int kShipSpeed = 4;  // pixels per frame
constexpr int kBirdSpeed = -90;  // pixels per second
constexpr int kSpawnEvery = 40;  // frames
constexpr int kMostThings = 10;
constexpr int kLives = 3;
constexpr int kSafeFrames = 90;  // after a hit the ship blinks and nothing hurts it
constexpr int kGameOverFrames = 120;
constexpr int kFlashFrames = 24;  // how long the sky flashes after a hit
constexpr std::size_t kBestScores = 5;
constexpr int kVolumeSteps = 5;  // 0, 25, 50, 75 and 100 percent
constexpr int kNameLength = 10;

// Within the front layer the larger group is drawn first: the ground, the texts, the things, the
// ship, the buttons. Overlays drawn before the first sprite are drawn only when they change, so the
// texts cost nothing while they stand; the sprites save and put back what lies under them.
constexpr int kTextGroup = 3;
constexpr int kThingGroup = 2;
constexpr int kShipGroup = 1;
constexpr int kFrontGroup = 0;

class Demo;

// An enemy or a pick-up. It hears of the ship and ends itself when it hits it.
class Thing : public MvSprite {
 public:
  Thing(Demo& game, Kind kind) : MvSprite(kThingGroup), game_(game), kind_(kind) {}
  Kind GetKind() const { return kind_; }
  void OnCollisionWithType(CString type, COLLISION_INFO&) override;

 private:
  Demo& game_;
  Kind kind_;
  bool ended_ = false;
};

enum class State { Title, Playing, Paused, GameOver, NameEntry };

// One line of the table of best scores.
struct Best {
  unsigned long score;
  std::string name;
};

// The table as the settings keep it: "score name" entries separated by '|', best first. Entries
// that do not read (a damaged or hand-edited setting) are left out; the rest stay.
std::vector<Best> ParseBest(const std::string& text) {
  std::vector<Best> best;
  std::size_t start = 0;
  while (start <= text.size() && best.size() < kBestScores) {
    std::size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    char* rest = nullptr;
    const unsigned long score = std::strtoul(entry.c_str(), &rest, 10);
    if (rest != entry.c_str() && *rest == ' ' && rest[1] != '\0') best.push_back({score, rest + 1});
    start = end + 1;
  }
  std::stable_sort(best.begin(), best.end(), [](const Best& a, const Best& b) { return a.score > b.score; });
  return best;
}

std::string FormatBest(const std::vector<Best>& best) {
  std::string text;
  for (const Best& b : best) {
    if (!text.empty()) text += '|';
    text += std::to_string(b.score);
    text += ' ';
    text += b.name;
  }
  return text;
}

class Demo : public MvVantorApp {
 public:
  Demo() : MvVantorApp("Star Gatherer") {}

  int Init() override {
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
    if (!MvVantorApp::Init()) return 0;
    ReadSettings();
    // Before any overlay has its type: each sprite collects what it may hit as types are given.
    for (const KindInfo& kind : kKindInfo) MvSprite::RegisterCollision(kind.type, kShipType);
    if (!Load()) {
      Uninit();
      return 0;
    }
    VANTOR::SetWrap(kWrapWidth, 0xFFFFFFFF);
    LoadSounds();
    ShowTitle();
    return 1;
  }

  int Execute() override {
    MvVantorApp::Execute();
    std::printf("vantor_demo: stopped after %lu frames: score %d, high score %lu by %s\n", VANTOR::GetCurrFrame(),
                score_, highScore_, highName_.c_str());
    return 0;
  }

  // The sprites and overlays go before the kernel that holds their pixels. No frame is drawn any
  // more: the things still in play are deleted outright; those DeleteMe ended are the frame
  // cycle's.
  void Uninit() override {
    for (Thing* thing : things_) delete thing;
    things_.clear();
    ship_.reset();
    volume_.reset();
    bestList_.reset();
    nameField_.reset();
    flash_.reset();
    livesBar_.reset();
    sheets_.clear();
    buttons_.clear();
    texts_.clear();
    landscape_.clear();
    MvButton::SetGlobalSounds(nullptr, nullptr);
    music_.reset();
    waves_.clear();
    MvVantorApp::Uninit();
  }

  bool DefaultWindowed() override { return true; }

  void OnFrame() override {
    if (volume_->Changed()) SetVolume(volume_->GetIndex());
    switch (state_) {
      case State::Title: VANTOR::Scroll(-1, 0); break;  // the landscape drifts past the title
      case State::Playing: Play(); break;
      case State::Paused:
      case State::NameEntry: break;
      case State::GameOver:
        if (--gameOverFrames_ <= 0) ShowTitle();
        break;
    }
    VANTOR::SpriteFlip();
  }

  // The kernel rebuilt the surfaces (Alt-Enter, or a full-screen game coming back): the screen must
  // be drawn whole again. The things share sheets and are not told of the rebuild themselves.
  void OnRestore(bool) override { VANTOR::ForceRedrawAll(); }

  // Losing the foreground pauses the game (the base pauses the sound); it waits for the player.
  void OnActivate(bool active) override {
    MvVantorApp::OnActivate(active);
    if (!active && state_ == State::Playing) Pause(true);
    if (active && state_ == State::Paused) MvMidi::PauseAll(true);  // still paused: stay silent
  }

  void OnKey(unsigned int key, int) override {
    if (state_ == State::NameEntry && key != kEscape) {
      if (key == kEnter) NameEntered();
      else nameField_->ProcessKey(static_cast<int>(key));
      return;
    }
    switch (key) {
      case kEscape: VANTOR::Stop(); break;
      case kEnter:
      case ' ':
        if (state_ == State::Title) StartGame();
        break;
      case 'p':
      case 'P':
        if (state_ == State::Playing || state_ == State::Paused) Pause(state_ == State::Playing);
        break;
      default: break;
    }
  }

  void OnMouse(int x, int y, bool left, bool right) override {
    mouse_ = CPoint(x, y);
    if (left && !mouseDown_) volume_->OnLeftClick(mouse_);  // a hidden slider ignores it
    mouseDown_ = left;
    bestList_->HandleMouse(x, y, left, right);
  }

  void OnMouseWheel(int x, int y, int delta) override { bestList_->HandleWheel(x, y, delta); }

  void OnButton(const MvButton* button) override {
    if (button == play_) StartGame();
    if (button == resume_) Pause(false);
    if (button == toTitle_) {
      EndGame();
      ShowTitle();
    }
    if (button == quit_) VANTOR::Stop();
  }

  // A thing hit the ship; it ends itself. False: the ship is blinking and the enemy passes.
  bool Hit(Thing& thing) {
    if (state_ != State::Playing || gameOverNext_) return false;
    const KindInfo& kind = kKindInfo[thing.GetKind()];
    if (kind.enemy && safeFrames_ > 0) return false;
    Forget(thing);
    if (kind.enemy) {
      Play(hitSound_);
      flash_->Show();
      flashFrames_ = kFlashFrames;
      safeFrames_ = kSafeFrames;
      // The game ends in the next frame: the collision pass is still telling other sprites.
      if (--lives_ <= 0) gameOverNext_ = true;
      // Rounded up, so that the bar fills a segment for each life left.
      livesBar_->SetPercentage(static_cast<unsigned>((std::max(lives_, 0) * 100 + kLives - 1) / kLives));
    } else {
      Play(thing.GetKind() == kCoin ? coinSound_ : pickupSound_);
      score_ += kind.points;
    }
    ShowScore();
    return true;
  }

 private:
  // --- Loading.
  bool Load() {
    for (const Layer& layer : kLayers) {
      for (int i = 0; i < layer.pieces; ++i) {
        auto piece = std::make_unique<MvOverlay>();
        piece->Init(layer.picture, false, layer.z != 480);  // all but the sky keyed on pixel (0, 0)
        if (!Loaded(*piece, layer.picture)) return false;
        piece->SetZPos(layer.z);
        piece->SetWorldPos(kPieceWidth * i, layer.y);
        piece->RegisterThis();
        landscape_.push_back(std::move(piece));
      }
    }
    // The sheets: loaded once, never shown themselves; every thing of a kind shares its sheet.
    for (const KindInfo& kind : kKindInfo) {
      auto sheet = std::make_unique<MvTiledOverlay>();
      sheet->Init(kind.sheet, true, kind.tiles, 1, kind.tiles);
      if (!Loaded(*sheet, kind.sheet)) return false;
      sheets_.push_back(std::move(sheet));
    }
    ship_ = std::make_unique<MvSprite>(kShipGroup);
    ship_->Init(kShipSheet, true, kShipTiles, 1, kShipTiles);
    if (!Loaded(*ship_, kShipSheet)) return false;
    ship_->EnableScrolling(false);  // its position is a screen position from now on
    ship_->SetAnimationDelay(60);
    ship_->StartAnimation(false, false);
    ship_->SetType(kShipType);
    ship_->Hide();

    play_ = AddButton("demo/button_play.png", "play");
    quit_ = AddButton("demo/button_quit.png", "quit");
    resume_ = AddButton("demo/button_resume.png", "resume");
    toTitle_ = AddButton("demo/button_title.png", "title");
    if (!play_ || !quit_ || !resume_ || !toTitle_) return false;

    MvMonoFont big, small;
    big.InitBuiltIn(4);
    big.SetColor(kGold);
    small.InitBuiltIn(2);
    small.SetColor(kPale);
    hud_ = AddText(8, 8, 500, 24, small);  // the lives bar stands to its right
    heading_ = AddText(0, 96, 640, 44, big);
    info_ = AddText(0, 156, 640, 72, small);
    return LoadWidgets(small) && LoadEffects();
  }

  // The best scores' list box, the name field and the volume slider: all on the screen, none
  // scrolling with the world, drawn with the texts before the sprites.
  bool LoadWidgets(MvMonoFont font) {
    bestList_ = std::make_unique<MvDXListBox>(kTextGroup);
    bestList_->SetTextOffset(8, 6);
    bestList_->SetNumLinesVisible(kBestScores);
    bestList_->Init(200, 132, font);
    bestList_->SetColor(kListBack, kListRim);
    bestList_->SetTextColor(kPale, kGold, kPale);
    bestList_->SetZPos(0);
    bestList_->SetScreenPos(16, 260);
    bestList_->RegisterThis();
    bestList_->Hide();

    nameField_ = std::make_unique<MvEditControl>(kTextGroup);
    nameField_->Init(CRect(200, 220, 440, 246), font);
    nameField_->SetBackColor(kListBack);
    nameField_->SetMaxLength(kNameLength);
    nameField_->SetCursor(CSize(2, 20), kGold, 500);
    nameField_->SetZPos(0);
    nameField_->RegisterThis();
    nameField_->Hide();

    const MvSlider::LAYOUT layout{{0, 0, 44, 44}, {196, 0, 240, 44}, {44, 4, 196, 40}};
    volume_ = std::make_unique<MvSlider>(kTextGroup);
    volume_->SetZPos(0);
    volume_->Init("demo/volume.png", "demo/volume_levels.png", kVolumeSteps, layout, 250);
    if (!Loaded(*volume_, "demo/volume.png")) return false;
    if (volume_->GetCount() != kVolumeSteps) {
      Missing("demo/volume_levels.png");
      return false;
    }
    volume_->SetIndex(static_cast<int>(musicVolume_ / 25));
    volume_->Hide();
    return true;
  }

  // The lightning over the sky, shown for a moment after a hit; the lives bar beside the score.
  // Both stand where the world does not move behind them: the sky and the score line.
  bool LoadEffects() {
    flash_ = std::make_unique<MvLightning>();
    flash_->Init(640, 176, 0xFFF0F0, 0x603010);
    flash_->SetFramesPerSecond(25);
    flash_->SetZPos(480);
    flash_->SetScreenPos(0, 40);
    flash_->EnableScrolling(false);
    flash_->RegisterThis();
    flash_->Hide();
    livesBar_ = std::make_unique<MvProgressBar>();
    livesBar_->Init(112, 16);
    livesBar_->SetParams(kLives, kLivesColour, 0xFF00FF);
    livesBar_->SetZPos(0);
    livesBar_->EnableScrolling(false);
    livesBar_->SetScreenPos(520, 12);
    livesBar_->RegisterThis();
    livesBar_->Hide();
    return true;
  }

  // A picture that cannot be read gives a 0 x 0 overlay: the player is told, and the game ends.
  bool Loaded(const MvOverlay& overlay, const char* file) {
    if (overlay.GetWidth() > 0) return true;
    Missing(file);
    return false;
  }

  void Missing(const char* file) {
    const MvString path = GraphicsFilename(file);
    std::fprintf(stderr, "vantor_demo: cannot read the picture %s\n", path.c_str());
    VANTOR::ErrorMessage((MvString("The picture ") + path + " is missing or damaged, so the game cannot start.\n\n"
                          "Build the demo again to put its pictures beside it.").c_str());
  }

  MvButton* AddButton(const char* sheet, const char* name) {
    auto button = std::make_unique<MvButton>(kFrontGroup);
    button->Init(sheet, true, MvButton::kHighlightStates);
    if (!Loaded(*button, sheet)) return nullptr;
    button->SetZPos(0);
    button->Hide();
    buttonNames_.push_back(name);
    buttons_.push_back(std::move(button));
    return buttons_.back().get();
  }

  MvTextBox* AddText(int x, int y, int width, int height, const MvFont& font) {
    auto box = std::make_unique<MvTextBox>(kTextGroup);
    box->Init(width, height, font);
    box->EnableScrolling(false);  // the texts keep their place on the screen
    box->SetScreenPos(x, y);
    box->RegisterThis();
    texts_.push_back(std::move(box));
    return texts_.back().get();
  }

  // Sounds that cannot be loaded (no audio device, say) leave the game silent, never stopped.
  void LoadSounds() {
    auto wave = [this](const char* file) {
      waves_.push_back(std::make_unique<MvWave>(SoundFilename(file).c_str()));
      return waves_.back().get();
    };
    MvButton::SetGlobalSounds(wave("demo/click.wav"), wave("demo/hover.wav"));
    pickupSound_ = wave("demo/pickup.wav");
    coinSound_ = wave("demo/coin.wav");
    hitSound_ = wave("demo/hit.wav");
    music_ = std::make_unique<MvMidi>();
    music_->Play(SoundFilename("demo/music.wav").c_str(), true);
  }

  static void Play(MvWave* wave) {
    if (wave) wave->Play();
  }

  // --- Settings: the high score and its holder, the best scores, the name the last best score
  // was kept under (the name field offers it again) and the music's volume.
  void ReadSettings() {
    highScore_ = 0;
    Get("HighScore", highScore_);
    CString name;
    highName_ = Get("HighScoreName", name) ? MvString(name) : MvString("nobody");
    CString player;
    if (!Get("PlayerName", player) || player.IsEmpty()) {
      player = "Player";
      Put("PlayerName", "Player");
    }
    playerName_ = player;
    CString best;
    if (Get("BestScores", best)) best_ = ParseBest(best.c_str());
    musicVolume_ = 100;
    Get("MusicVolume", musicVolume_);
    musicVolume_ = std::min(musicVolume_, 100UL) / 25 * 25;  // a step of the slider
    MvMidi::SetVolume(static_cast<int>(musicVolume_));
  }

  // A setting that cannot be written (a read-only hive) costs the record, never the game.
  void Keep(bool written) {
    if (!written) std::fprintf(stderr, "vantor_demo: a setting could not be saved\n");
  }

  void SetVolume(int step) {
    musicVolume_ = static_cast<unsigned long>(step) * 25;
    MvMidi::SetVolume(static_cast<int>(musicVolume_));
    Keep(Put("MusicVolume", musicVolume_));
    std::printf("vantor_demo: music volume %lu%%\n", musicVolume_);
  }

  // The score earns a place in the table of best scores.
  bool MakesTheTable() const {
    if (score_ <= 0) return false;
    return best_.size() < kBestScores || static_cast<unsigned long>(score_) > best_.back().score;
  }

  void KeepScore(const MvString& name) {
    const unsigned long score = static_cast<unsigned long>(score_);
    auto at = std::find_if(best_.begin(), best_.end(), [score](const Best& b) { return score > b.score; });
    best_.insert(at, {score, name.c_str()});
    if (best_.size() > kBestScores) best_.pop_back();
    Keep(Put("BestScores", FormatBest(best_).c_str()));
    if (score <= highScore_) return;
    highScore_ = score;
    highName_ = name;
    Keep(Put("HighScore", highScore_) && Put("HighScoreName", highName_.c_str()));
    std::printf("vantor_demo: new high score %lu by %s\n", highScore_, highName_.c_str());
  }

  // --- Screens.
  void ShowButtons(std::initializer_list<MvButton*> shown) {
    for (auto& button : buttons_) {
      if (button->IsRegistered()) button->UnregisterButton();
    }
    int y = 260;
    for (MvButton* button : shown) {
      button->SetScreenPos((VANTOR::ScrXRes() - button->GetWidth()) / 2, y);
      for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].get() == button) button->RegisterButton(buttonNames_[i].c_str());
      }
      y += button->GetHeight() + 12;
    }
  }

  static void Centre(MvTextBox* box, const char* text) {
    box->SetText(text);
    const MvFont* font = box->GetFont();
    // The box is as wide as the screen; the text box writes from its left edge, so it moves.
    if (font) box->SetScreenPos((VANTOR::ScrXRes() - static_cast<int>(font->CalcWidth(text))) / 2, box->ScreenY());
  }

  void ShowTitle() {
    state_ = State::Title;
    ship_->Hide();
    livesBar_->Hide();
    nameField_->Hide();
    Centre(heading_, "STAR GATHERER");
    char line[160];
    std::snprintf(line, sizeof line, "High score %lu by %s", highScore_, highName_.c_str());
    Centre(info_, line);
    hud_->SetText("Arrows or mouse steer, P pauses, Esc ends");
    bestList_->Clear();
    for (std::size_t i = 0; i < best_.size(); ++i) {
      char entry[64];
      std::snprintf(entry, sizeof entry, "%zu %5lu %s", i + 1, best_[i].score, best_[i].name.c_str());
      bestList_->AppendString(entry, false, true);
    }
    if (best_.empty()) bestList_->AppendString("no scores yet", false, false);
    bestList_->Show();
    ShowButtons({play_, quit_});
    ShowVolume(true);
  }

  // The volume slider below the buttons the screen shows.
  void ShowVolume(bool on) {
    if (!on) {
      volume_->Hide();
      return;
    }
    volume_->SetScreenPos((VANTOR::ScrXRes() - volume_->GetWidth()) / 2, 372);
    volume_->Show();
  }

  void StartGame() {
    state_ = State::Playing;
    score_ = 0;
    lives_ = kLives;
    safeFrames_ = 0;
    gameOverNext_ = false;
    frame_ = 0;
    heading_->SetText("");
    info_->SetText("");
    ShowButtons({});
    bestList_->Hide();
    ShowVolume(false);
    livesBar_->SetPercentage(100);
    livesBar_->Show();
    ship_->SetScreenPos(160, 200);
    ship_->Show();
    ShowScore();
    std::printf("vantor_demo: a game begins\n");
  }

  void Pause(bool on) {
    if (on == (state_ == State::Paused)) return;
    state_ = on ? State::Paused : State::Playing;
    MvMidi::PauseAll(on);
    Freeze(on);
    if (on) {
      Centre(heading_, "PAUSED");
      ShowButtons({resume_, toTitle_});
      ShowVolume(true);
    } else {
      heading_->SetText("");
      ShowButtons({});
      ShowVolume(false);
    }
    std::printf("vantor_demo: %s at frame %lu\n", on ? "paused" : "resumed", VANTOR::GetCurrFrame());
  }

  // While paused nothing moves or turns: the animations stop and the birds hold still.
  void Freeze(bool on) {
    for (Thing* thing : things_) {
      if (on) thing->StopAnimation();
      else thing->StartAnimation(false, false);
      if (thing->GetKind() == kBird) thing->SetXVelocity(on ? 0 : kBirdSpeed);
    }
    if (on) ship_->StopAnimation();
    else ship_->StartAnimation(false, false);
  }

  // A score for the table asks for the player's name first; the title follows its Enter.
  void GameOver() {
    std::printf("vantor_demo: game over with score %d at frame %lu\n", score_, VANTOR::GetCurrFrame());
    EndGame();
    Centre(heading_, "GAME OVER");
    if (!MakesTheTable()) {
      state_ = State::GameOver;
      gameOverFrames_ = kGameOverFrames;
      return;
    }
    state_ = State::NameEntry;
    Centre(info_, "A best score! Your name, then Enter");
    nameField_->SetText(playerName_);
    nameField_->ProcessKey(MvEditControl::kKeyEnd);
    nameField_->Show();
  }

  void NameEntered() {
    MvString name = nameField_->GetText();
    std::string kept;
    for (const char c : std::string(name.c_str())) kept += c == '|' ? ' ' : c;  // the table's separator
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    if (kept.empty()) kept = playerName_.c_str();
    playerName_ = kept.c_str();
    Keep(Put("PlayerName", playerName_.c_str()));
    KeepScore(playerName_);
    ShowTitle();
  }

  // Every thing still in play ends; the ship leaves the screen.
  void EndGame() {
    for (Thing* thing : things_) thing->DeleteMe();
    things_.clear();
    ship_->Hide();
    flash_->Hide();
    flashFrames_ = 0;
    ShowButtons({});
    ShowVolume(false);
  }

  void ShowScore() {
    char line[64];
    std::snprintf(line, sizeof line, "Score %d   Lives %d", score_, lives_);
    hud_->SetText(line);
  }

  // --- Play.
  void Play() {
    if (gameOverNext_) {
      GameOver();
      return;
    }
    ++frame_;
    if (flashFrames_ > 0 && --flashFrames_ == 0) flash_->Hide();
    Steer();
    if (safeFrames_ > 0) {
      --safeFrames_;
      if (safeFrames_ == 0 || safeFrames_ % 6 == 0) {
        if (safeFrames_ % 12 == 0) ship_->Show();
        else ship_->Hide();
      }
    }
    if (frame_ % kSpawnEvery == 0 && static_cast<int>(things_.size()) < kMostThings) Spawn();
    // Things far behind the view end; the world wraps, so they would come round again.
    for (std::size_t i = 0; i < things_.size();) {
      if (things_[i]->OffScreen(240)) {
        Thing* gone = things_[i];
        things_.erase(things_.begin() + static_cast<std::ptrdiff_t>(i));
        gone->DeleteMe();
      } else {
        ++i;
      }
    }
  }

  // The keys and the mouse move the ship; beyond the bands the view scrolls instead.
  void Steer() {
    int dx = 0, dy = 0;
    if (IsKeyDown(VANTOR::VirtualKey(VK_LEFT))) dx -= kShipSpeed;
    if (IsKeyDown(VANTOR::VirtualKey(VK_RIGHT))) dx += kShipSpeed;
    if (IsKeyDown(VANTOR::VirtualKey(VK_UP))) dy -= kShipSpeed;
    if (IsKeyDown(VANTOR::VirtualKey(VK_DOWN))) dy += kShipSpeed;
    if (mouseDown_) {
      const int tx = mouse_.x - ship_->GetWidth() / 2 - ship_->ScreenX();
      const int ty = mouse_.y - ship_->GetHeight() / 2 - ship_->ScreenY();
      dx = tx > kShipSpeed ? kShipSpeed : (tx < -kShipSpeed ? -kShipSpeed : tx);
      dy = ty > kShipSpeed ? kShipSpeed : (ty < -kShipSpeed ? -kShipSpeed : ty);
    }
    if (dx == 0 && dy == 0) return;
    int x = ship_->ScreenX() + dx;
    int y = ship_->ScreenY() + dy;
    const int right = kRightBand - ship_->GetWidth();
    if (x > right) {
      VANTOR::Scroll(right - x, 0);  // the picture moves left: the view moves right
      x = right;
    } else if (x < kLeftBand) {
      VANTOR::Scroll(kLeftBand - x, 0);
      x = kLeftBand;
    }
    y = y < kTop ? kTop : (y > kBottom - ship_->GetHeight() ? kBottom - ship_->GetHeight() : y);
    ship_->SetScreenPos(x, y);
  }

  // A new thing just beyond the right edge, of a random kind, height and step.
  void Spawn() {
    const Kind kind = static_cast<Kind>(static_cast<int>(RandomProb() * static_cast<int>(kKinds)) % kKinds);
    const KindInfo& info = kKindInfo[kind];
    auto* thing = new Thing(*this, kind);
    thing->Init(*sheets_[kind], false);
    thing->SetAnimationDelay(info.stepMs);
    thing->StartAnimation(false, false);
    thing->SetAnimationFrame(static_cast<int>(RandomProb() * info.tiles));
    const int y = kTop + static_cast<int>(RandomProb() * (kBottom - kTop - thing->GetHeight()));
    thing->SetScreenPos(VANTOR::ScrXRes() + 16, y);
    if (kind == kBird) thing->SetXVelocity(kBirdSpeed);
    thing->SetType(info.type);  // from now on it hears of the ship
    things_.push_back(thing);
  }

  void Forget(Thing& thing) {
    for (auto it = things_.begin(); it != things_.end(); ++it) {
      if (*it == &thing) {
        things_.erase(it);
        return;
      }
    }
  }

  std::vector<std::unique_ptr<MvOverlay>> landscape_;
  std::vector<std::unique_ptr<MvTiledOverlay>> sheets_;
  std::unique_ptr<MvSprite> ship_;
  std::vector<Thing*> things_;  // the things in play; an ended thing belongs to the frame cycle
  std::vector<std::unique_ptr<MvButton>> buttons_;
  std::vector<MvString> buttonNames_;
  MvButton* play_ = nullptr;
  MvButton* quit_ = nullptr;
  MvButton* resume_ = nullptr;
  MvButton* toTitle_ = nullptr;
  std::vector<std::unique_ptr<MvTextBox>> texts_;
  MvTextBox* hud_ = nullptr;
  MvTextBox* heading_ = nullptr;
  MvTextBox* info_ = nullptr;
  std::vector<std::unique_ptr<MvWave>> waves_;
  MvWave* pickupSound_ = nullptr;
  MvWave* coinSound_ = nullptr;
  MvWave* hitSound_ = nullptr;
  std::unique_ptr<MvMidi> music_;
  std::unique_ptr<MvDXListBox> bestList_;
  std::unique_ptr<MvEditControl> nameField_;
  std::unique_ptr<MvSlider> volume_;
  std::unique_ptr<MvLightning> flash_;
  std::unique_ptr<MvProgressBar> livesBar_;
  std::vector<Best> best_;
  unsigned long musicVolume_ = 100;
  int flashFrames_ = 0;
  State state_ = State::Title;
  CPoint mouse_;
  bool mouseDown_ = false;
  unsigned long frame_ = 0;
  int score_ = 0;
  int lives_ = kLives;
  int safeFrames_ = 0;
  bool gameOverNext_ = false;
  int gameOverFrames_ = 0;
  unsigned long highScore_ = 0;
  MvString highName_;
  MvString playerName_;
};

void Thing::OnCollisionWithType(CString, COLLISION_INFO&) {
  if (ended_ || !game_.Hit(*this)) return;
  ended_ = true;
  DeleteMe();
}

// The game's one application object; the framework's main() finds and runs it.
Demo theGame;

}  // namespace
