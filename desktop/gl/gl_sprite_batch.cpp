/*
 * Triangles gather in one CPU-side vertex list, and each state change closes a run that remembers
 * its slice of that list with its texture, sampler and clip. No draw reaches GL before End, which
 * uploads the list once and replays the runs in order. After Init, a pass goes Begin, then setters
 * and triangles, then End. The program bound by Begin and the caller's blend and depth state must
 * still be in place at End, because End sets neither.
 */
#include "desktop/gl/gl_sprite_batch.h"

#include <cmath>

#include "desktop/gl/gl_api.h"
#include "desktop/gl/gl_program.h"

namespace desktop {

GlSpriteBatch::~GlSpriteBatch() {
    Release();
}

void GlSpriteBatch::Init() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
}

void GlSpriteBatch::Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    vao = vbo = 0;
    capacity = 0;
}

void GlSpriteBatch::Begin(GlProgram& program, GlResources& resources, const engine::Mat4& viewProjection,
                          int* drawCalls) {
    vertices.clear();
    runs.clear();
    runStart = 0;
    res = &resources;
    calls = drawCalls;
    texture = resources.whiteTexture();
    sampler = SamplerKind::Clamp;
    clipped = false;
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uTexture", 0);
}

void GlSpriteBatch::SetTexture(unsigned t, SamplerKind s) {
    // Unchanged state leaves the run open. On a change, Flush has to come before the assignments,
    // since it stamps the finished run with the current members.
    if (t == texture && s == sampler) return;
    Flush();
    texture = t;
    sampler = s;
}

void GlSpriteBatch::SetClip(bool on, const engine::Rect& r) {
    // The rectangle counts only while clipping is on, so unclipped items with differing rectangles
    // still share a run.
    if (on == clipped && (!on || r == clip)) return;
    Flush();
    clipped = on;
    clip = r;
}

void GlSpriteBatch::Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
                         const SpriteVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void GlSpriteBatch::Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

void GlSpriteBatch::Flush() {
    // Empty runs are dropped, so setting state twice in a row costs no draw. Six vertices, a
    // texture change, then twelve more give runs (first 0, count 6) and (first 6, count 12).
    if (vertices.size() > runStart)
        runs.push_back({texture, sampler, clipped, clip, runStart, vertices.size() - runStart});
    runStart = vertices.size();
}

void GlSpriteBatch::End() {
    Flush();
    if (!runs.empty() && res) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (vertices.size() > capacity) capacity = vertices.size() * 2;
        // Fresh storage each pass: the driver need not wait for the last pass's draws.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * sizeof(SpriteVertex)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(SpriteVertex)),
                        vertices.data());
        for (const Run& r : runs) {
            if (r.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Rounds outwards so partly covered pixels stay: x from 10.4 to 20.2 becomes x 10,
                // width 21 - 10 = 11.
                GLint x = GLint(std::floor(r.clip.x)), y = GLint(std::floor(r.clip.y));
                GLsizei w = GLsizei(std::ceil(r.clip.xMax())) - x, h = GLsizei(std::ceil(r.clip.yMax())) - y;
                // GL rejects a negative scissor size; zero cuts everything instead.
                glScissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            res->Bind(r.texture, r.sampler);
            glDrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
            if (calls) ++*calls;
        }
    }
    vertices.clear();
    runs.clear();
    runStart = 0;
    glDisable(GL_SCISSOR_TEST);
    clipped = false;
    glBindVertexArray(0);
}

}  // namespace desktop
