#include "boxes/html/animated_gif.h"

#include <algorithm>

#include "host/primitives.h"

namespace vorn {

constexpr int first_pause = 1000;

static void init(AnimatedGif* self, Array<Image*>* frames, Key<int> interval) {
    self->images = frames;
    self->nimages = frames->length;
    self->Image::init(frames->at(0)->bits);
    self->animated = true;
    self->interval = interval.value_or(100);
    self->next_step = self->set_timer(first_pause);
}

// A repaint for some other reason must not hurry the animation.
static void draw(AnimatedGif* self, GraphicContext* gc) {
    self->draw.of<Image>(gc);
    if (self->animated && !is_timer_pending(self->next_step))
        self->next_step = self->set_timer(std::max(self->interval, 1));
}

static Graphic* timer(AnimatedGif* self) {
    self->animation_step();
    return nullptr;
}

static void animation_step(AnimatedGif* self) {
    self->phase = (self->phase + 1) % self->nimages;
    self->bits = self->images->at(self->phase)->bits;
    self->invalidate();
}

void declare_animated_gif() {
    Class<"AnimatedGif", AnimatedGif, Image>()
        .base(&AnimatedGif::events)
        .field("phase", &AnimatedGif::phase)
        .field("nimages", &AnimatedGif::nimages)
        .field("images", &AnimatedGif::images)
        .field("animated?", &AnimatedGif::animated)
        .field("interval", &AnimatedGif::interval)
        .field("next-step", &AnimatedGif::next_step)
        .init<init>()
        .override<draw>("draw")
        .override<timer>("timer")
        .method<&AnimatedGif::animation_step, animation_step>("animation-step");
}

}  // namespace vorn
