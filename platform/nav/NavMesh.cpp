#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/content/ContentJson.h"

namespace platform {

namespace {

// Enough for a path across a large level; searches that run out of nodes
// return the best partial path found.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolygons = 2048;

// Far beyond any level, and small enough that the library's squared
// distances between points of the mesh and the points it is asked about stay finite.
constexpr float kMaxCoordinate = 1.0e6f;

bool Finite(const float* v, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(std::fabs(v[i]) <= kMaxCoordinate)) return false;
    }
    return true;
}

// Fills `out` from the bytes at `p` (nothing to copy for an empty one).
template <class T> void CopyInto(std::vector<T>& out, const uint8_t* p) {
    if (!out.empty()) std::memcpy(out.data(), p, out.size() * sizeof(T));
}

// The library keeps a tile as one block laid out by its header's counts;
// nothing in it is trusted until every count and index is seen to fit.
bool ValidateTile(const uint8_t* data, std::size_t size, std::string& error) {
    if (size < sizeof(dtMeshHeader)) {
        error = "shorter than a mesh header";
        return false;
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        error = "not a navigation mesh of this version";
        return false;
    }
    constexpr int kMaxCount = 1 << 22;
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    for (int c : counts) {
        if (c < 0 || c > kMaxCount) {
            error = "a count is out of range";
            return false;
        }
    }
    if (h.polyCount == 0 || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount ||
        h.detailMeshCount != h.polyCount || h.vertCount > 0xffff) {
        error = "the polygon counts disagree";
        return false;
    }
    const float walkable[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !Finite(walkable, 3) || !std::isfinite(h.bvQuantFactor)) {
        error = "the header holds a number out of range";
        return false;
    }
    // Queries divide by the tile's size and quantise points into 16 bits by the factor.
    const float span = std::max({h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]});
    // The mesh's width is the library's tile size, and a query visits every
    // tile cell its box covers: a sliver of a mesh would make that count vast.
    constexpr float kMinWidth = 0.1f;
    if (!(h.bmax[0] - h.bmin[0] >= kMinWidth) || !(h.bmax[2] - h.bmin[2] >= kMinWidth) || !(h.bmax[1] >= h.bmin[1]) ||
        !(h.bvQuantFactor > 0) || !(span * h.bvQuantFactor < 65535.0f) || h.x != 0 || h.y != 0 || h.layer != 0) {
        error = "the mesh's bounds are unsound";
        return false;
    }
    const std::size_t headerSize = static_cast<std::size_t>(dtAlign4(sizeof(dtMeshHeader)));
    const std::size_t vertsSize = static_cast<std::size_t>(dtAlign4(int(sizeof(float) * 3) * h.vertCount));
    const std::size_t polysSize = static_cast<std::size_t>(dtAlign4(int(sizeof(dtPoly)) * h.polyCount));
    const std::size_t linksSize = static_cast<std::size_t>(dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount));
    const std::size_t detailMeshesSize = static_cast<std::size_t>(dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount));
    const std::size_t detailVertsSize = static_cast<std::size_t>(dtAlign4(int(sizeof(float) * 3) * h.detailVertCount));
    const std::size_t detailTrisSize = static_cast<std::size_t>(dtAlign4(4 * h.detailTriCount));
    const std::size_t bvSize = static_cast<std::size_t>(dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount));
    const std::size_t expected = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
                                 detailTrisSize + bvSize;
    if (size != expected) {
        error = "its size does not match its counts";
        return false;
    }
    const uint8_t* p = data + headerSize;
    std::vector<float> verts(static_cast<std::size_t>(h.vertCount) * 3);
    CopyInto(verts, p);
    p += vertsSize;
    if (!Finite(verts.data(), static_cast<int>(verts.size()))) {
        error = "a vertex is out of range";
        return false;
    }
    std::vector<dtPoly> polys(static_cast<std::size_t>(h.polyCount));
    CopyInto(polys, p);
    p += polysSize + linksSize;
    for (const dtPoly& poly : polys) {
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND || poly.getArea() >= 32) {  // areas are bits of a 32-bit mask
            error = "a polygon is malformed";
            return false;
        }
        for (int i = 0; i < poly.vertCount; ++i) {
            const unsigned short nei = poly.neis[i];
            const bool external = (nei & DT_EXT_LINK) != 0;
            if (poly.verts[i] >= h.vertCount || (!external && nei > h.polyCount)) {
                error = "a polygon refers outside the mesh";
                return false;
            }
            // A single-tile mesh has no neighbouring tiles to link to.
            if (external && (nei & 0xff) != 0xff && (nei & 0xff) > 7) {
                error = "a polygon refers outside the mesh";
                return false;
            }
        }
    }
    // A ray along the mesh walks from polygon to polygon across shared edges
    // and stops only when it leaves the mesh: every polygon must be convex
    // and every inner edge shared, both ways, with the neighbour it names,
    // or the walk can go round for ever.
    for (std::size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        const int n = poly.vertCount;
        float turn = 0;
        for (int k = 0; k < n; ++k) {
            const float* a = &verts[std::size_t(poly.verts[k]) * 3];
            const float* b = &verts[std::size_t(poly.verts[(k + 1) % n]) * 3];
            const float* c = &verts[std::size_t(poly.verts[(k + 2) % n]) * 3];
            const float area = dtTriArea2D(a, b, c);
            if (area != 0 && turn != 0 && (area > 0) != (turn > 0)) {
                error = "a polygon is not convex";
                return false;
            }
            if (area != 0) turn = area;
        }
        if (turn == 0) {
            error = "a polygon is not convex";
            return false;
        }
        for (int k = 0; k < n; ++k) {
            const unsigned short nei = poly.neis[k];
            if (nei == 0 || (nei & DT_EXT_LINK) != 0) continue;
            const dtPoly& other = polys[nei - 1u];
            const unsigned short va = poly.verts[k];
            const unsigned short vb = poly.verts[(k + 1) % n];
            bool shared = false;
            for (int e = 0; e < other.vertCount && !shared; ++e) {
                shared = other.verts[e] == vb && other.verts[(e + 1) % other.vertCount] == va &&
                         other.neis[e] == i + 1;
            }
            if (nei - 1u == i || !shared) {
                error = "a polygon's neighbour does not share its edge";
                return false;
            }
        }
    }
    std::vector<dtPolyDetail> details(static_cast<std::size_t>(h.detailMeshCount));
    CopyInto(details, p);
    p += detailMeshesSize;
    std::vector<float> detailVerts(static_cast<std::size_t>(h.detailVertCount) * 3);
    CopyInto(detailVerts, p);
    p += detailVertsSize;
    if (!Finite(detailVerts.data(), static_cast<int>(detailVerts.size()))) {
        error = "a detail vertex is out of range";
        return false;
    }
    const uint8_t* tris = p;
    p += detailTrisSize;
    for (std::size_t i = 0; i < details.size(); ++i) {
        const dtPolyDetail& d = details[i];
        if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount) || d.triCount == 0) {
            error = "a detail mesh refers outside the mesh";
            return false;
        }
        const int limit = polys[i].vertCount + d.vertCount;
        bool outlined = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const uint8_t* tri = tris + (std::size_t(d.triBase) + t) * 4;
            if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit) {
                error = "a detail triangle refers outside the mesh";
                return false;
            }
            for (int e = 0; e < 3; ++e) outlined |= (dtGetDetailTriEdgeFlags(tri[3], e) & DT_DETAIL_EDGE_BOUNDARY) != 0;
        }
        // The nearest point to a point outside a polygon is looked for on the
        // edges of its outline; with none the library reads through a null point.
        if (!outlined) {
            error = "a detail mesh has no outline";
            return false;
        }
    }
    std::vector<dtBVNode> nodes(static_cast<std::size_t>(h.bvNodeCount));
    CopyInto(nodes, p);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int idx = nodes[i].i;
        // A leaf names a polygon; an inner node the number of nodes to skip.
        if ((idx >= 0 && idx >= h.polyCount) || (idx < 0 && std::size_t(-static_cast<int64_t>(idx)) > nodes.size() - i)) {
            error = "a bounding volume node refers outside the mesh";
            return false;
        }
    }
    return true;
}

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

// File layout, little-endian: magic, format version, source key, mesh length,
// mesh checksum, then the mesh.
constexpr char kFileMagic[8] = {'N', 'Y', 'X', 'N', 'A', 'V', 'M', 'F'};
constexpr uint32_t kFileVersion = 1;
constexpr std::size_t kFileHeaderSize = 8 + 4 + 8 + 4 + 8;

uint64_t Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t GetLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

}  // namespace

namespace navlib {
bool InQueryRange(const float* p);
}

namespace {

// The polygon nearest a point among those the query visits, measured the way
// the library's own nearest search does (over a polygon, only the height
// beyond the climb counts).
struct NearestPolygon final : dtPolyQuery {
    NearestPolygon(const dtNavMeshQuery& q, const float* p) : query(q), from(p) {}
    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query.closestPointOnPoly(refs[i], from, closest, &over))) continue;
            float diff[3];
            dtVsub(diff, from, closest);
            float d;
            if (over) {
                d = dtAbs(diff[1]) - tile->header->walkableClimb;
                d = d > 0 ? d * d : 0;
            } else {
                d = dtVlenSqr(diff);
            }
            if (d < best) {
                best = d;
                ref = refs[i];
                dtVcopy(point, closest);
            }
        }
    }
    const dtNavMeshQuery& query;
    const float* from;
    float best = std::numeric_limits<float>::max();
    dtPolyRef ref = 0;
    float point[3] = {0, 0, 0};
};

}  // namespace

struct NavMesh::Impl {
    std::vector<uint8_t> data;  // the library reads the tile in place; we own it
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    const dtMeshHeader* header = nullptr;
    // Scratch for the corners of a straight path; main thread only.
    mutable std::vector<float> cornerScratch;

    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    void Reach(float* halfExtents) const {
        halfExtents[0] = std::max(2.0f * header->walkableRadius, 0.5f);
        halfExtents[1] = std::max(header->walkableHeight, 1.0f);
        halfExtents[2] = halfExtents[0];
    }

    // Polygons of the masked areas; every baked polygon's flags are its area bit.
    static dtQueryFilter Filter(int32_t areaMask) {
        dtQueryFilter f;
        f.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
        f.setExcludeFlags(0);
        return f;
    }

    // The nearest point within the box; the library looks at the polygons
    // whose bounds meet it, and the nearest point of a large one may lie outside.
    dtPolyRef Nearest(const float* p, const float* halfExtents, const dtQueryFilter& filter, float* nearest) const {
        if (!navlib::InQueryRange(p) || !navlib::InQueryRange(halfExtents)) return 0;
        // The library visits every tile cell the box covers, empty or not, so
        // the box is cut to the mesh's own (a far point's box would cover
        // billions); the distances are still measured from the point itself.
        float lo[3], hi[3], centre[3], half[3];
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::max(p[i] - halfExtents[i], header->bmin[i] - 1.0f);
            hi[i] = std::min(p[i] + halfExtents[i], header->bmax[i] + 1.0f);
            if (!(lo[i] <= hi[i])) return 0;
            centre[i] = 0.5f * (lo[i] + hi[i]);
            half[i] = 0.5f * (hi[i] - lo[i]);
        }
        NearestPolygon search(*query, p);
        if (dtStatusFailed(query->queryPolygons(centre, half, &filter, &search)) || !search.ref) return 0;
        dtVcopy(nearest, search.point);
        for (int i = 0; i < 3; ++i) {
            if (!(std::fabs(nearest[i] - p[i]) <= halfExtents[i])) return 0;
        }
        return search.ref;
    }

    // The polygons from the mesh point nearest `from` to the one nearest `to`
    // (both written to start and end) and what kind of path they make.
    NavMeshPathStatus Search(Vector3 from, Vector3 to, int32_t areaMask, dtPolyRef* refs, int& count, float* start,
                             float* end) const;
    bool Corners(const float* start, const float* end, const dtPolyRef* refs, int count,
                 std::vector<Vector3>& corners) const;

    int32_t AreaBit(dtPolyRef ref) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
        return static_cast<int32_t>(1u << poly->getArea());
    }
};

// The library's objects behind a mesh, for the crowd of the navigation service
// (declared again there: no header of ours names the library's types).
namespace navlib {
dtNavMesh* MeshOf(const NavMesh& m) { return m.impl().mesh; }
// Points asked about: the library's squared distances to them stay finite
// (a far point's query box is clamped onto the mesh's edge and still looked at).
bool InQueryRange(const float* p) {
    constexpr float kMaxQueryCoordinate = 1.0e15f;
    return std::fabs(p[0]) <= kMaxQueryCoordinate && std::fabs(p[1]) <= kMaxQueryCoordinate &&
           std::fabs(p[2]) <= kMaxQueryCoordinate;
}
const dtNavMeshQuery* QueryOf(const NavMesh& m) { return m.impl().query; }
}  // namespace navlib

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::FromBytes(std::span<const uint8_t> bytes, std::string& error) {
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    if (!ValidateTile(data.data(), data.size(), error)) return nullptr;
    std::unique_ptr<NavMesh> m(new NavMesh());
    Impl& impl = *m->impl_;
    impl.data = std::move(data);
    impl.mesh = dtAllocNavMesh();
    impl.query = dtAllocNavMeshQuery();
    if (!impl.mesh || !impl.query ||
        dtStatusFailed(impl.mesh->init(impl.data.data(), static_cast<int>(impl.data.size()), 0)) ||
        dtStatusFailed(impl.query->init(impl.mesh, kQueryNodes))) {
        error = "the navigation mesh cannot be set up";
        return nullptr;
    }
    const dtMeshTile* tile = impl.mesh->getTileAt(0, 0, 0);
    if (!tile || !tile->header) {
        error = "the navigation mesh has no tile";
        return nullptr;
    }
    impl.header = tile->header;
    return m;
}

std::span<const uint8_t> NavMesh::bytes() const { return impl_->data; }

std::vector<uint8_t> NavMesh::FileBytes(uint64_t sourceKey) const {
    std::vector<uint8_t> mesh(impl_->data);
    if constexpr (std::endian::native == std::endian::big) {
        dtNavMeshDataSwapEndian(mesh.data(), static_cast<int>(mesh.size()));
        dtNavMeshHeaderSwapEndian(mesh.data(), static_cast<int>(mesh.size()));
    }
    std::vector<uint8_t> out(std::begin(kFileMagic), std::end(kFileMagic));
    out.reserve(kFileHeaderSize + mesh.size());
    PutLe(out, kFileVersion, 4);
    PutLe(out, sourceKey, 8);
    PutLe(out, mesh.size(), 4);
    PutLe(out, Fnv1a(mesh), 8);
    out.insert(out.end(), mesh.begin(), mesh.end());
    return out;
}

std::unique_ptr<NavMesh> NavMesh::FromFileBytes(std::span<const uint8_t> file, uint64_t& sourceKey,
                                                std::string& error) {
    if (file.size() < kFileHeaderSize || std::memcmp(file.data(), kFileMagic, sizeof kFileMagic) != 0) {
        error = "not a navigation mesh file";
        return nullptr;
    }
    const uint8_t* p = file.data() + sizeof kFileMagic;
    if (GetLe(p, 4) != kFileVersion) {
        error = "a navigation mesh file of another version";
        return nullptr;
    }
    const uint64_t key = GetLe(p + 4, 8);
    const uint64_t length = GetLe(p + 12, 4);
    const uint64_t checksum = GetLe(p + 16, 8);
    const std::span<const uint8_t> mesh = file.subspan(kFileHeaderSize);
    if (length != mesh.size()) {
        error = "the mesh's length does not match the file";
        return nullptr;
    }
    if (Fnv1a(mesh) != checksum) {
        error = "the mesh's checksum does not match";
        return nullptr;
    }
    if constexpr (std::endian::native == std::endian::big) {
        // Stored little-endian; the library reads its own host's order.
        std::vector<uint8_t> native(mesh.begin(), mesh.end());
        if (native.size() < sizeof(dtMeshHeader) ||
            !dtNavMeshHeaderSwapEndian(native.data(), static_cast<int>(native.size()))) {
            error = "not a navigation mesh";
            return nullptr;
        }
        std::string check;
        if (!ValidateTile(native.data(), native.size(), check)) {
            error = check;
            return nullptr;
        }
        dtNavMeshDataSwapEndian(native.data(), static_cast<int>(native.size()));
        auto m = FromBytes(native, error);
        if (m) sourceKey = key;
        return m;
    }
    auto m = FromBytes(mesh, error);
    if (m) sourceKey = key;
    return m;
}

bool NavMesh::WriteFile(const std::string& path, uint64_t sourceKey, std::string& error) const {
    const std::vector<uint8_t> bytes = FileBytes(sourceKey);
    return WriteTextFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::unique_ptr<NavMesh> NavMesh::ReadFile(const std::string& path, uint64_t& sourceKey, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) return nullptr;
    auto m = FromFileBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), sourceKey, error);
    if (!m) error = path + ": " + error;
    return m;
}
int32_t NavMesh::polygonCount() const { return impl_->header->polyCount; }
Vector3 NavMesh::boundsMin() const { return ToVector(impl_->header->bmin); }
Vector3 NavMesh::boundsMax() const { return ToVector(impl_->header->bmax); }
float NavMesh::agentRadius() const { return impl_->header->walkableRadius; }
float NavMesh::agentHeight() const { return impl_->header->walkableHeight; }
float NavMesh::agentClimb() const { return impl_->header->walkableClimb; }

int32_t NavMesh::GetAreaFromName(std::string_view name) { return name == "Walkable" ? kWalkableNavArea : -1; }

NavMeshPathStatus NavMesh::Impl::Search(Vector3 from, Vector3 to, int32_t areaMask, dtPolyRef* refs, int& count,
                                        float* start, float* end) const {
    count = 0;
    const dtQueryFilter filter = Filter(areaMask);
    float ext[3];
    Reach(ext);
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    const dtPolyRef startRef = Nearest(a, ext, filter, start);
    const dtPolyRef endRef = Nearest(b, ext, filter, end);
    if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
    if (dtStatusFailed(query->findPath(startRef, endRef, start, end, &filter, refs, &count, kMaxPathPolygons)) ||
        count == 0) {
        count = 0;
        return NavMeshPathStatus::PathInvalid;
    }
    if (refs[count - 1] == endRef) return NavMeshPathStatus::PathComplete;
    // Partial: it ends at the point of the last polygon nearest the asked end.
    float closest[3];
    bool over = false;
    if (dtStatusFailed(query->closestPointOnPoly(refs[count - 1], end, closest, &over))) dtVcopy(closest, start);
    dtVcopy(end, closest);
    return NavMeshPathStatus::PathPartial;
}

bool NavMesh::Impl::Corners(const float* start, const float* end, const dtPolyRef* refs, int count,
                            std::vector<Vector3>& corners) const {
    const int maxCorners = count + 2;
    cornerScratch.resize(static_cast<std::size_t>(maxCorners) * 3);
    int n = 0;
    if (dtStatusFailed(query->findStraightPath(start, end, refs, count, cornerScratch.data(), nullptr, nullptr, &n,
                                               maxCorners))) {
        return false;
    }
    corners.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) corners[static_cast<std::size_t>(i)] = ToVector(&cornerScratch[std::size_t(i) * 3]);
    return n > 0;
}

NavMeshPathStatus NavMesh::FindPath(Vector3 from, Vector3 to, NavPolygonPath& path, int32_t areaMask) const {
    static_assert(sizeof(dtPolyRef) <= sizeof(uint64_t));
    dtPolyRef refs[kMaxPathPolygons];
    int count = 0;
    float start[3], end[3];
    path.status = impl_->Search(from, to, areaMask, refs, count, start, end);
    path.polygons.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) path.polygons[static_cast<std::size_t>(i)] = refs[i];
    if (path.status != NavMeshPathStatus::PathInvalid) {
        path.start = ToVector(start);
        path.end = ToVector(end);
    }
    return path.status;
}

bool NavMesh::StraightPath(const NavPolygonPath& path, std::vector<Vector3>& corners) const {
    corners.clear();
    if (path.status == NavMeshPathStatus::PathInvalid || path.polygons.empty()) return false;
    const std::size_t n = std::min<std::size_t>(path.polygons.size(), kMaxPathPolygons);
    dtPolyRef refs[kMaxPathPolygons];
    for (std::size_t i = 0; i < n; ++i) refs[i] = static_cast<dtPolyRef>(path.polygons[i]);
    const float a[3] = {path.start.x, path.start.y, path.start.z};
    const float b[3] = {path.end.x, path.end.y, path.end.z};
    return impl_->Corners(a, b, refs, static_cast<int>(n), corners);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int32_t areaMask) const {
    dtPolyRef refs[kMaxPathPolygons];
    int count = 0;
    float start[3], end[3];
    path.corners.clear();
    path.status = impl_->Search(from, to, areaMask, refs, count, start, end);
    if (path.status == NavMeshPathStatus::PathInvalid || !impl_->Corners(start, end, refs, count, path.corners)) {
        path.corners.clear();
        path.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    return true;
}

bool NavMesh::FindNearestPoint(Vector3 position, NavMeshHit& hit, int32_t areaMask) const {
    const Impl& m = *impl_;
    const float* lo = m.header->bmin;
    const float* hi = m.header->bmax;
    // A box reaching past the whole mesh from the point.
    const float ext[3] = {
        std::max(std::fabs(position.x - lo[0]), std::fabs(position.x - hi[0])) + 1.0f,
        std::max(std::fabs(position.y - lo[1]), std::fabs(position.y - hi[1])) + 1.0f,
        std::max(std::fabs(position.z - lo[2]), std::fabs(position.z - hi[2])) + 1.0f,
    };
    hit = {};
    if (!std::isfinite(ext[0]) || !std::isfinite(ext[1]) || !std::isfinite(ext[2])) return false;
    const float p[3] = {position.x, position.y, position.z};
    float nearest[3];
    const dtPolyRef ref = m.Nearest(p, ext, Impl::Filter(areaMask), nearest);
    if (!ref) return false;
    hit.position = ToVector(nearest);
    hit.normal = Vector3::Up();
    hit.distance = Vector3::Distance(position, hit.position);
    hit.mask = m.AreaBit(ref);
    hit.hit = true;
    return true;
}

bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int32_t areaMask) const {
    hit = {};
    if (!(maxDistance >= 0)) return false;
    const Impl& m = *impl_;
    const Vector3 size = boundsMax() - boundsMin();
    const float reach = std::min(maxDistance, size.x + size.y + size.z + 1.0f);
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    const float ext[3] = {reach, reach, reach};
    const float p[3] = {position.x, position.y, position.z};
    float nearest[3];
    const dtPolyRef ref = m.Nearest(p, ext, Impl::Filter(areaMask), nearest);
    if (!ref) return false;
    const Vector3 found = ToVector(nearest);
    const float d = Vector3::Distance(position, found);
    if (d > maxDistance) return false;
    hit.position = found;
    hit.normal = Vector3::Up();
    hit.distance = d;
    hit.mask = m.AreaBit(ref);
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int32_t areaMask) const {
    const Impl& m = *impl_;
    hit = {};
    const dtQueryFilter filter = Impl::Filter(areaMask);
    float ext[3];
    m.Reach(ext);
    const float a[3] = {from.x, from.y, from.z};
    float start[3];
    const dtPolyRef startRef = m.Nearest(a, ext, filter, start);
    if (!startRef) {
        // Nowhere to slide from: stopped where it began.
        hit.position = from;
        hit.hit = true;
        return true;
    }
    const float b[3] = {to.x, to.y, to.z};
    if (!navlib::InQueryRange(b)) {
        hit.position = ToVector(start);
        hit.hit = true;
        return true;
    }
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(m.query->raycast(startRef, start, b, &filter, &t, normal, visited, &visitedCount,
                                        kMaxPathPolygons)) ||
        visitedCount == 0) {
        hit.position = ToVector(start);
        hit.hit = true;
        return true;
    }
    const bool blocked = t <= 1.0f;
    const float f = blocked ? t : 1.0f;
    float point[3];
    dtVlerp(point, start, b, f);
    const dtPolyRef last = visited[visitedCount - 1];
    float h = point[1];
    if (dtStatusSucceed(m.query->getPolyHeight(last, point, &h))) {
        point[1] = h;
    } else {
        float closest[3];
        bool over = false;
        if (dtStatusSucceed(m.query->closestPointOnPoly(last, point, closest, &over))) dtVcopy(point, closest);
    }
    hit.position = ToVector(point);
    hit.normal = blocked ? ToVector(normal) : Vector3{};
    hit.distance = Vector3::Distance(ToVector(start), hit.position);
    hit.mask = m.AreaBit(last);
    hit.hit = blocked;
    return blocked;
}

}  // namespace platform
