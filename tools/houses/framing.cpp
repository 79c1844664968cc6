// PlaceViews: each object's view is the narrowest one (with a margin) whose camera, on every
// phone from 9:16 to 9:21, shows all of the object's pieces between the top bar's buttons and
// the choice panel, inside the screen's sides, from above the lawn.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "game/makeover/view_framing.h"
#include "tools/houses/house_model.h"

namespace houses {

namespace {

constexpr float kPitch = 10.f;     // degrees the paint camera looks down
constexpr float kMargin = 0.035f;  // of the screen, kept free around the object

glm::quat Rotation(vec3 euler) {
    const vec3 r = glm::radians(euler);
    return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) *
           glm::angleAxis(r.z, vec3(0, 0, 1));
}

}  // namespace

void Corners(const Piece& p, vec3 origin, std::vector<vec3>& out) {
    const float hy = p.mesh == "cylinder" ? 1.f : 0.5f;
    const glm::quat q = Rotation(p.euler);
    for (int k = 0; k < 8; ++k) {
        const vec3 c(k & 1 ? 0.5f : -0.5f, k & 2 ? hy : -hy, k & 4 ? 0.5f : -0.5f);
        out.push_back(origin + p.position + q * (c * p.scale));
    }
}

namespace {

// The least free margin of the framing over every phone; negative when it fails.
float Slack(const ViewFraming::View& v, const std::vector<vec3>& corners) {
    float slack = 1.f;
    for (float aspect : ViewFraming::kPhoneAspects) {
        const ViewFraming::Band band = ViewFraming::FreeBand(aspect);
        const vec3 camera = ViewFraming::CameraPosition(v, aspect);
        slack = std::min(slack, camera.y - ViewFraming::kLawnTop - ViewFraming::kCameraClearance);
        for (const vec3& c : corners) {
            const ViewFraming::OnScreen s = ViewFraming::Project(v, aspect, c);
            if (s.depth < 0.5f) return -1.f;
            slack = std::min({slack, s.y - band.bottom, band.top - s.y, s.x, 1.f - s.x});
        }
    }
    return slack - kMargin;
}

}  // namespace

bool PlaceViews(House& house, std::string& error) {
    for (Object& o : house.objects) {
        std::vector<vec3> corners;
        for (const Piece& p : o.pieces) Corners(p, o.anchor, corners);
        vec3 lo(1e9f), hi(-1e9f);
        for (const vec3& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
        const vec3 centre = (lo + hi) * 0.5f;
        const vec3 forward = ViewFraming::Forward(house.facades[size_t(o.facade)].yaw, kPitch);
        float front = 0;  // how far the object reaches towards the camera from its centre
        for (const vec3& c : corners) front = std::max(front, glm::dot(c - centre, forward));
        const float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        bool placed = false;
        for (float w = std::max(0.8f, size * 0.8f); w < 40.f && !placed; w *= 1.03f) {
            float best = -1, bestShift = 0;
            for (float shift = -1.2f * w; shift <= 0.6f * w; shift += 0.01f * w) {
                ViewFraming::View v{centre + forward * front + vec3(0, shift, 0), forward, w};
                const float s = Slack(v, corners);
                if (s > best) best = s, bestShift = shift;
            }
            if (best < 0) continue;
            o.viewPosition = centre + forward * front + vec3(0, bestShift, 0);
            o.viewWidth = w;
            placed = true;
        }
        if (!placed) {
            error = house.name + " " + o.name + ": no view frames it on every phone";
            return false;
        }
    }
    return true;
}

}  // namespace houses
