// model_digest.h --
//
//	A digest of everything a user can query of the simulated host's
//	model, so that a test or a benchmark can pin a model built from a
//	large file, or compare two models built two ways, by one number.

#ifndef VELKOR_TESTS_MODEL_DIGEST_H
#define VELKOR_TESTS_MODEL_DIGEST_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim_host.h"

namespace velkor_test {

// FNV-1a, 64 bits: the same digest on every platform.
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ULL;

    void bytes(const void *data, size_t size)
    {
        const unsigned char *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ULL;
    }
    void number(double v) { bytes(&v, sizeof v); }
    void number(long long v) { bytes(&v, sizeof v); }
    void text(const std::string &t)
    {
        number(static_cast<long long>(t.size()));
        bytes(t.data(), t.size());
    }
};

// modelDigest --
//   Every fact of the model a user can query: entities with their values,
//   selection and material, components, groups, and the layer-area array
//   (_cifam) when there is one.
inline std::uint64_t modelDigest(const velsim::SimHost &host)
{
    const velsim::GeometryModel &model = host.geometry;
    Digest d;
    for (const velsim::Keypoint &k : model.keypoints()) {
        d.number(static_cast<long long>(k.number));
        d.number(k.at.x), d.number(k.at.y), d.number(k.at.z);
        d.number(static_cast<long long>(k.selected));
    }
    for (const velsim::Curve &c : model.curves()) {
        for (long long v : {c.number, c.kp1, c.kp2, static_cast<int>(c.degree), c.controlCount}) d.number(v);
        d.number(static_cast<long long>(c.rational)), d.number(static_cast<long long>(c.selected));
        for (double v : model.knots(c)) d.number(v);
        for (int i = 0; i < c.controlCount; ++i) {
            velsim::Point3 p = model.controlPoint(c, i);
            d.number(p.x), d.number(p.y), d.number(p.z);
        }
        for (double v : model.weights(c)) d.number(v);
    }
    for (const velsim::Area &a : model.areas()) {
        d.number(static_cast<long long>(a.number)), d.number(static_cast<long long>(a.material));
        d.number(static_cast<long long>(a.selected));
        for (const velsim::AreaLoop &loop : model.loops(a)) {
            d.number(static_cast<long long>(loop.inside));
            for (int curve : loop.curves) d.number(static_cast<long long>(curve));
        }
        for (const velsim::Point3 &p : model.corners(a)) d.number(p.x), d.number(p.y), d.number(p.z);
    }
    for (const auto &[name, component] : model.components()) {
        d.text(name), d.number(static_cast<long long>(component.type));
        for (int n : component.numbers) d.number(static_cast<long long>(n));
    }
    for (const auto &[name, group] : model.groups()) {
        d.text(name);
        for (const std::string &member : group.members) d.text(member);
    }
    if (const velsim::Parameter *recorded = host.parameters.find("_cifam"))
        for (double v : recorded->numbers) d.number(v);
    return d.value;
}

} // namespace velkor_test

#endif
