#pragma once

#include "native/dragdrop/DragService.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace native {

// Drags without a display, scripted by tests. Drags in come from "another program" with the
// targets and bytes the test offers, or a file list; they pass the same offer and tracking as
// the toolkit's drags. Drags out are answered by the script: onto a window of this process,
// onto a foreign target, or cancelled (also when no answer is scripted).
class HeadlessDragService final : public DragService {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct OfferedTarget {
        std::string name;
        std::vector<uint8_t> bytes;
    };

    HeadlessDragService() = default;
    HeadlessDragService(const HeadlessDragService&) = delete;
    HeadlessDragService& operator=(const HeadlessDragService&) = delete;
    ~HeadlessDragService() override;

    std::unique_ptr<DropSite> AddDropSite(BackendWindow& window, DropHandler& handler) override;
    bool HasDropSite(const BackendWindow& window) const;

    // A drag of another program over the window's client points: enter at the first, over at
    // the others, then the drop at the last (or a leave when drop is false or the target
    // showed none there). The data is fetched at the start and arrives before the point of
    // index arrivesAt (later than every point: only at the drop). The effect of the drop, 0
    // when there was none.
    int DragIn(BackendWindow& window, const std::vector<OfferedTarget>& targets, const std::vector<Point>& points,
               uint32_t modifiers, bool drop = true, size_t arrivesAt = 0);
    // The same with a file list of these paths.
    int DragFilesIn(BackendWindow& window, const std::vector<std::string>& paths, const std::vector<Point>& points,
                    uint32_t modifiers);
    // The effect shown at each point of the last DragIn.
    const std::vector<int>& ShownEffects() const { return m_shown; }
    // How many target fetches the drags in made, counted per target.
    int Fetches() const { return m_fetches; }

    // The next drag out goes over the window's client points (enter at the first, over at the
    // others) and is dropped at the last with these modifiers; where the window shows none, it
    // ends with a leave instead.
    void AnswerDragOntoWindow(BackendWindow& target, std::vector<Point> points, uint32_t modifiers);
    // The next drag out goes to another program, which takes copies of the items and answers
    // the effect.
    void AnswerDragForeign(int effect);
    void AnswerDragCancelled();
    // What the last foreign target received.
    const std::vector<DragItem>& ForeignReceived() const { return m_foreignReceived; }
    int DragsRun() const { return m_dragsRun; }
    // The image and source window of the last drag out.
    const DragImage& LastImage() const { return m_lastImage; }
    bool LastHadImage() const { return m_lastHadImage; }

protected:
    int DoRunDrag(BackendWindow& source, const std::vector<DragItem>& items, const DragImage* image) override;

private:
    class Site;
    struct SiteEntry {
        BackendWindow* window;
        DropHandler* handler;
        Site* site;
    };
    friend class Site;
    SiteEntry* Find(const BackendWindow& window);
    void Forget(Site* site);

    std::vector<SiteEntry> m_sites;
    std::deque<std::function<int(const std::vector<DragItem>&)>> m_answers;
    std::vector<int> m_shown;
    std::vector<DragItem> m_foreignReceived;
    int m_fetches = 0;
    int m_dragsRun = 0;
    DragImage m_lastImage;
    bool m_lastHadImage = false;
};

}  // namespace native
