-- The slab stock view reads the slabs first, looks each one's material and
-- colour up by key and sorts the slabs themselves. Left to itself, the
-- server started from the few materials, fetched the slabs through the
-- material index (or joined the small tables through a join buffer) and
-- sorted the joined rows through a temporary table: at 80,000 slabs that
-- took about 100 ms more of the server. The columns, their types, the rows
-- and their order are those of the view it replaces.

CREATE OR REPLACE VIEW view_slabs_stock AS
    SELECT s.sku,
           m.name AS material,
           c.name AS colour,
           c.code AS code,
           m.sku_template AS template,
           s.lenght,
           s.width,
           s.thickness,
           s.stock_1 AS stock_1_qty,
           s.stock_2 AS stock_2_qty,
           CAST(COALESCE(r.qty, 0) AS SIGNED) AS reserved_qty,
           CAST(s.stock_1 + s.stock_2 - COALESCE(r.qty, 0) AS SIGNED) AS total_qty,
           c.sorting
      FROM slabs s
      STRAIGHT_JOIN materials m FORCE INDEX (PRIMARY) ON m.id = s.material_id
      STRAIGHT_JOIN colours c FORCE INDEX (PRIMARY) ON c.id = s.colour_id
      LEFT JOIN (SELECT sku, COUNT(*) AS qty
                   FROM cutting_programs
                  WHERE cancelled_at IS NULL AND location IN (0, 1) AND sku IS NOT NULL
                  GROUP BY sku) r ON r.sku = s.sku
     ORDER BY s.sku;
