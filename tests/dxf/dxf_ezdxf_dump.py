"""Independent reading of DXF drawings with ezdxf, for the cross-check test.

  dxf_ezdxf_dump.py dump <file>... prints, per file, the LINE, ARC, CIRCLE and
                                   POLYLINE entities of the model space and
                                   the layer names as JSON
  dxf_ezdxf_dump.py write <file>   writes an R12 drawing with ezdxf
"""
import json
import random
import sys

import ezdxf


def simplified(text):
    return " ".join(text.split())


def dump(path):
    doc = ezdxf.readfile(path, encoding="utf-8")
    entities = []
    for entity in doc.modelspace():
        kind = entity.dxftype()
        item = {"type": kind, "layer": simplified(entity.dxf.layer)}
        if kind == "LINE":
            item["points"] = [list(entity.dxf.start)[:2], list(entity.dxf.end)[:2]]
        elif kind == "CIRCLE":
            item["points"] = [list(entity.dxf.center)[:2]]
            item["radius"] = entity.dxf.radius
        elif kind == "ARC":
            item["points"] = [list(entity.dxf.center)[:2]]
            item["radius"] = entity.dxf.radius
            item["angles"] = [entity.dxf.start_angle, entity.dxf.end_angle]
        elif kind == "POLYLINE":
            item["vertexes"] = [
                [vertex.dxf.location[0], vertex.dxf.location[1], vertex.dxf.bulge] for vertex in entity.vertices
            ]
        else:
            continue
        entities.append(item)
    layers = [simplified(layer.dxf.name) for layer in doc.layers]
    return {"entities": entities, "layers": layers}


def write(path):
    random.seed(7)
    doc = ezdxf.new("R12")
    doc.layers.add("EDGE_CUT", color=7)
    doc.layers.add("HOLES", color=1, linetype="DASHED")
    space = doc.modelspace()
    space.add_line((0, 0), (600, 0), dxfattribs={"layer": "EDGE_CUT"})
    space.add_line((600, 0), (600, 380), dxfattribs={"layer": "EDGE_CUT"})
    space.add_arc((580, 380), 20, 0, 90, dxfattribs={"layer": "EDGE_CUT"})
    space.add_line((580, 400), (0, 400), dxfattribs={"layer": "EDGE_CUT", "thickness": 18})
    space.add_line((0, 400), (0, 0), dxfattribs={"layer": "EDGE_CUT"})
    for index in range(20):
        space.add_circle((random.uniform(20, 580), random.uniform(20, 380)), random.uniform(2, 30),
                         dxfattribs={"layer": "HOLES"})
        space.add_arc((random.uniform(0, 600), random.uniform(0, 400)), random.uniform(1, 50),
                      random.uniform(-360, 360), random.uniform(-360, 360))
    space.add_polyline2d([(10, 10, 0, 0, 0.5), (50, 10, 0, 0, 0), (50, 60, 0, 0, -1)], format="xyseb",
                         close=True)
    space.add_text("PART", dxfattribs={"height": 20, "insert": (10, 420)})
    doc.saveas(path)


if __name__ == "__main__":
    if sys.argv[1] == "dump":
        print(json.dumps({path: dump(path) for path in sys.argv[2:]}))
    else:
        write(sys.argv[2])
